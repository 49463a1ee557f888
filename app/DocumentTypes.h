#pragma once

namespace Quorvane {

class DocumentManager;

// Registers the six document types in their fixed order: area, rooms, objects, mobiles, shops, zones.
void RegisterDocumentTypes(DocumentManager& manager);

} // namespace Quorvane
