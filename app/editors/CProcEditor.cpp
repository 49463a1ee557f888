/*
 * Lets the builder pick a special procedure name for a room, object or mobile from a fixed list,
 * or type one. The constructor fills the combo with the sorted list for the kind and preselects a
 * match for the current name. accept writes the combo's text through the reference to the caller's
 * string. EditProc wraps the whole round trip and reports whether it was accepted.
 */
#include "editors/CProcEditor.h"

#include <algorithm>

#include "editors/EditorSupport.h"
#include "ui_CProcEditor.h"

using namespace Quorvane;

CProcEditor::CProcEditor(Kind kind, std::string& name, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CProcEditor>()), m_name(name)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CProcEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CProcEditor::reject);
    QComboBox* combo = m_ui->procCombo;
    combo->addItems(KnownNames(kind));
    const QString shown = ToQ(name);
    // Selects the first item that starts with the current name, ignoring case; because the list is
    // sorted, "cit" picks "citizen" before "cityguard". An empty name matches the first item,
    // since every string starts with the empty string. With no match, the name becomes the combo's
    // edit text.
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (combo->itemText(i).startsWith(shown, Qt::CaseInsensitive))
            index = i;
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(shown);
    setMinimumWidth(260);
}

CProcEditor::~CProcEditor() = default;

// Returns true only when the dialog ends accepted; on cancel the caller's name is left as it was.
bool CProcEditor::EditProc(Kind kind, std::string& name, QWidget* parent)
{
    CProcEditor editor(kind, name, parent);
    return RunDialog(editor) == QDialog::Accepted;
}

QStringList CProcEditor::KnownNames(Kind kind)
{
    static const QStringList rooms = {"bank", "broadcast", "Donation", "dump", "exit_switch", "farlook", "forge",
        "god_protected", "House", "kill_shift", "magic_path", "password", "pawnshop", "pet_shops", "room_saver",
        "womb"};
    static const QStringList objects = {"astral_berry", "atm_machine", "board", "book", "chessboard",
        "enhance_object", "enhance_char", "Fountain", "nodrop", "obj_hero_ring", "obj_rot", "quest_token",
        "range_gate", "stone_flip_table", "stone_skirmish_table", "stone_battle_table", "stone_race_table"};
    static const QStringList mobiles = {"air_elemental", "astral_pool", "banana", "bard_guildmasters",
        "blackguard_guildmasters", "blink", "blocker", "bounty_hunter", "BreathWeapon", "CarrionCrawler",
        "caster_for_hire", "citizen", "cityguard", "cleric_guildmasters", "cocoon_proc", "coldcaster", "death_knell",
        "delivery_beast", "delivery_elf", "druid_guildmasters", "earth_elemental", "eleccaster", "fido",
        "fire_elemental", "firecaster", "fortuneteller", "gate_proc", "generic_bard", "generic_blackguard",
        "generic_cleric", "generic_druid", "generic_mage", "generic_monk", "generic_paladin", "generic_psi",
        "generic_ranger", "generic_shifter", "generic_thief", "generic_warrior", "ghoul", "herohunter", "janitor",
        "jugglernaut", "lag_monster", "liquid_proc", "lone_troll", "mage_guildmasters", "mayor", "mob_hero_ring",
        "MordGuard", "NewThalosMayor", "NudgeNudge", "paladin_guildmasters", "pawn_owner", "possession_mob",
        "psi_guildmasters", "punching_bag", "ranger_guildmasters", "receptionist", "RepairGuy", "replicant",
        "retarded_bard", "Ringwraith", "rivendell_gandalf", "rivendell_guard", "RustMonster", "shadow",
        "shifter_guildmasters", "shop_keeper", "snake", "StatTeller", "StormGiant", "sugar_plum", "SultanGuard",
        "temple_labrynth_liar", "temple_labrynth_sentry", "thief", "thief_guildmasters", "tormentor", "trapper",
        "trogcook", "troguard", "tyrsis_magician", "warrior_guildmasters", "water_elemental", "WeaponGuy",
        "web_slinger", "wild_undead", "vampire_mist"};
    // Copies the list for the kind, and any value other than RoomProcs or ObjectProcs gets the
    // mobile list.
    QStringList names = kind == RoomProcs ? rooms : kind == ObjectProcs ? objects : mobiles;
    // The list is sorted as the platform's sorted lists sort: without regard to case.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void CProcEditor::accept()
{
    // The current text is taken whether it was picked or typed, and it is written through the
    // reference to the caller's string.
    m_name = FromQ(m_ui->procCombo->currentText());
    QDialog::accept();
}
