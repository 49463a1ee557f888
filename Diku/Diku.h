#pragma once
// Everything of the world model in one include.

#include "Diku/AreFile.h"
#include "Diku/AreaChecker.h"
#include "Diku/Diagnostics.h"
#include "Diku/DikuFile.h"
#include "Diku/DikuItem.h"
#include "Diku/MercImporter.h"
#include "Diku/Mobile.h"
#include "Diku/NameTable.h"
#include "Diku/Renumber.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Simulator.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
