/*
 * A dialog that edits a shop record through a copy. The constructor fills the form from the copy.
 * TakeControls reads the form back into the copy and the working vnum, and Finish runs the checks
 * before writing the copy over the original. The seven message boxes are handled through a table
 * of pointers to string members of Diku::Shop, so loading, checking and saving them each take one
 * loop. OK, Next and Previous all end in Finish and differ only in the result the dialog closes
 * with. Cancel leaves the shop untouched.
 */
#include "editors/CShopEditor.h"

#include <QPlainTextEdit>

#include "editors/EditorSupport.h"
#include "ui_CShopEditor.h"

using namespace Quorvane;

namespace {
// Line limit for each message box, used both as the input limit and in the exchange check.
constexpr int MessageLimit = 70;
// The shop's trade lists offer the object types up to "FOOD".
constexpr int TradeTypes = 20;
} // namespace

CShopEditor::CShopEditor(Diku::Shop& shop, QWidget* parent, const Quorvane::RecordHome& home)
    : QDialog(parent), m_ui(std::make_unique<Ui::CShopEditor>()), m_shop(shop), m_copy(shop), m_home(home), m_vnum(shop.GetVnum())
{
    m_ui->setupUi(this);
    // Pairs each box with the member it shows and saves. ReadOrder lists the same members in its
    // own sequence, not in this one.
    m_messages = {{m_ui->keeperBrokeEdit, &Diku::Shop::keeperBroke},   {m_ui->keeperNoItemEdit, &Diku::Shop::keeperNoItem},
                  {m_ui->wrongTypeEdit, &Diku::Shop::wrongType},       {m_ui->sellerBrokeEdit, &Diku::Shop::sellerBroke},
                  {m_ui->sellerNoItemEdit, &Diku::Shop::sellerNoItem}, {m_ui->tellBuyEdit, &Diku::Shop::tellBuy},
                  {m_ui->tellSellEdit, &Diku::Shop::tellSell}};
    for (const Message& m : m_messages) {
        LimitLineInput(m.box, MessageLimit);
        // The box shows the member in edit form, read from the copy through the member pointer.
        m.box->setPlainText(LinesForEdit(m_copy.*m.field));
        // Two lines of the box for a message, as the longest real ones wrap past 70 columns.
        FitChars(m.box, MessageLimit + 8);
    }
    FitChars(m_ui->vnumEdit, 7);
    FitChars(m_ui->keeperEdit, 7);
    FitChars(m_ui->roomEdit, 7);
    for (QLineEdit* e : {m_ui->produce0Edit, m_ui->produce1Edit, m_ui->produce2Edit, m_ui->produce3Edit,
                         m_ui->produce4Edit})
        FitChars(e, 7);
    for (QComboBox* c : {m_ui->trade0Combo, m_ui->trade1Combo, m_ui->trade2Combo, m_ui->trade3Combo,
                         m_ui->trade4Combo})
        FitChars(c, 10);
    // Fields that share one label on the form are named by their place in messages.
    const char* const ordinals[] = {"1", "2", "3", "4", "5"};
    QLineEdit* produces[] = {m_ui->produce0Edit, m_ui->produce1Edit, m_ui->produce2Edit, m_ui->produce3Edit,
                             m_ui->produce4Edit};
    // The labels run "Produces 1:" to "Produces 5:" for produce0Edit to produce4Edit.
    for (int i = 0; i < 5; ++i)
        SetFieldLabel(produces[i], QStringLiteral("Produces %1:").arg(QLatin1String(ordinals[i])));
    SetFieldLabel(m_ui->open1Edit, QStringLiteral("Open 1:"));
    SetFieldLabel(m_ui->close1Edit, QStringLiteral("Close 1:"));
    SetFieldLabel(m_ui->open2Edit, QStringLiteral("Open 2:"));
    SetFieldLabel(m_ui->close2Edit, QStringLiteral("Close 2:"));
    ShowFields();
    // The note is built once, from the record as loaded, before any edit.
    ShowDamageNote(this, DamageNote(m_copy, ReadOrder()));
    connect(m_ui->okButton, &QPushButton::clicked, this, &CShopEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CShopEditor::reject);
    // Next and Previous go through the same checks as OK and close with their own result codes.
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
}

CShopEditor::~CShopEditor() = default;

// Lists the shop's fields in a fixed sequence, each flagged true when the copy's value still
// equals that of a default-constructed Shop. Labels repeat ("Produces" and "Trades" five times,
// "Open" and "Close" twice) because entries stand by their place in the list.
std::vector<ReadOrderField> CShopEditor::ReadOrder() const
{
    const Diku::Shop fresh;
    const Diku::Shop& s = m_copy;
    std::vector<ReadOrderField> fields;
    for (int i = 0; i < 5; ++i)
        fields.push_back({QStringLiteral("Produces"), s.producing[i] == fresh.producing[i]});
    fields.push_back({QStringLiteral("Buy"), s.buyProfit == fresh.buyProfit});
    fields.push_back({QStringLiteral("Sell"), s.sellProfit == fresh.sellProfit});
    for (int i = 0; i < 5; ++i)
        fields.push_back({QStringLiteral("Trades"), s.trades[i] == fresh.trades[i]});
    fields.push_back({QStringLiteral("Keeper No Item"), s.keeperNoItem == fresh.keeperNoItem});
    fields.push_back({QStringLiteral("Seller No Item"), s.sellerNoItem == fresh.sellerNoItem});
    fields.push_back({QStringLiteral("Wrong Type"), s.wrongType == fresh.wrongType});
    fields.push_back({QStringLiteral("Seller Broke"), s.sellerBroke == fresh.sellerBroke});
    fields.push_back({QStringLiteral("Keeper Broke"), s.keeperBroke == fresh.keeperBroke});
    fields.push_back({QStringLiteral("Tell Buy"), s.tellBuy == fresh.tellBuy});
    fields.push_back({QStringLiteral("Tell Sell"), s.tellSell == fresh.tellSell});
    fields.push_back({QStringLiteral("If Broke"), s.ifBroke == fresh.ifBroke});
    fields.push_back({QStringLiteral("If Attacked"), s.ifAttacked == fresh.ifAttacked});
    fields.push_back({QStringLiteral("Mobile"), s.keeper == fresh.keeper});
    fields.push_back({QStringLiteral("With Who"), s.withWho == fresh.withWho});
    fields.push_back({QStringLiteral("Room"), s.room == fresh.room});
    fields.push_back({QStringLiteral("Open"), s.open1 == fresh.open1});
    fields.push_back({QStringLiteral("Close"), s.close1 == fresh.close1});
    fields.push_back({QStringLiteral("Open"), s.open2 == fresh.open2});
    fields.push_back({QStringLiteral("Close"), s.close2 == fresh.close2});
    return fields;
}

void CShopEditor::ShowFields()
{
    m_ui->keeperText->clear();
    m_ui->roomText->clear();
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    // Each enum combo is filled with its fixed names and set to the copy's current value.
    FillEnumCombo(m_ui->ifAttackedCombo, {"Warn", "Scram!"}, m_copy.ifAttacked);
    FillEnumCombo(m_ui->ifBrokeCombo, {"Puke", "Grin"}, m_copy.ifBroke);
    // 15 significant digits keep a profit factor from being rounded to the default 6 when shown.
    m_ui->buyEdit->setText(QString::number(m_copy.buyProfit, 'g', 15));
    m_ui->close1Edit->setText(QString::number(m_copy.close1));
    m_ui->close2Edit->setText(QString::number(m_copy.close2));
    m_ui->keeperEdit->setText(QString::number(m_copy.keeper));
    m_ui->open1Edit->setText(QString::number(m_copy.open1));
    m_ui->open2Edit->setText(QString::number(m_copy.open2));
    QLineEdit* produces[] = {m_ui->produce0Edit, m_ui->produce1Edit, m_ui->produce2Edit, m_ui->produce3Edit,
                             m_ui->produce4Edit};
    for (int i = 0; i < 5; ++i)
        produces[i]->setText(QString::number(m_copy.producing[i]));
    m_ui->roomEdit->setText(QString::number(m_copy.room));
    m_ui->sellEdit->setText(QString::number(m_copy.sellProfit, 'g', 15));
    QComboBox* trades[] = {m_ui->trade0Combo, m_ui->trade1Combo, m_ui->trade2Combo, m_ui->trade3Combo,
                           m_ui->trade4Combo};
    // Only the first TradeTypes item type names are offered, the same list for all five trade
    // combos.
    const QStringList tradeNames = TableNames(Diku::ItemTypeNames, TradeTypes);
    for (int i = 0; i < 5; ++i)
        FillEnumCombo(trades[i], tradeNames, m_copy.trades[i], &Diku::ItemTypeNames);
}

// Reads every control through one FieldExchange, which records whether all reads passed. Numbers
// go straight into the copy and the vnum into m_vnum. The enum combos and message texts are taken
// only while every exchange before them has passed. Returns false on any failure, and Finish then
// leaves the dialog open.
bool CShopEditor::TakeControls()
{
    FieldExchange dx(this);
    // Each box is checked against MessageLimit, given the stored text of the original in edit
    // form.
    for (const Message& m : m_messages)
        dx.Lines(m.box, LinesForEdit(m_shop.*m.field), MessageLimit);
    // The vnum stays apart from the copy until Finish applies it with SetVnum.
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    if (dx.Ok()) {
        m_copy.ifAttacked = EnumComboValue(m_ui->ifAttackedCombo, m_copy.ifAttacked);
        m_copy.ifBroke = EnumComboValue(m_ui->ifBrokeCombo, m_copy.ifBroke);
    }
    dx.Number(m_ui->buyEdit, m_copy.buyProfit);
    dx.Int(m_ui->close1Edit, m_copy.close1);
    dx.Int(m_ui->close2Edit, m_copy.close2);
    dx.Reference(m_ui->keeperEdit, m_copy.keeper);
    dx.Int(m_ui->open1Edit, m_copy.open1);
    dx.Int(m_ui->open2Edit, m_copy.open2);
    QLineEdit* produces[] = {m_ui->produce0Edit, m_ui->produce1Edit, m_ui->produce2Edit, m_ui->produce3Edit,
                             m_ui->produce4Edit};
    for (int i = 0; i < 5; ++i)
        dx.Reference(produces[i], m_copy.producing[i]);
    dx.Reference(m_ui->roomEdit, m_copy.room);
    dx.Number(m_ui->sellEdit, m_copy.sellProfit);
    // Trade combos are read only once every numeric field has passed.
    if (dx.Ok()) {
        QComboBox* trades[] = {m_ui->trade0Combo, m_ui->trade1Combo, m_ui->trade2Combo, m_ui->trade3Combo,
                               m_ui->trade4Combo};
        for (int i = 0; i < 5; ++i)
            m_copy.trades[i] = EnumComboValue(trades[i], m_copy.trades[i]);
    }
    if (dx.Ok()) {
        // A message box left as it was keeps the stored text exactly.
        for (const Message& m : m_messages)
            if (m.box->toPlainText() != LinesForEdit(m_shop.*m.field))
                m_copy.*m.field = LinesFromEdit(m.box->toPlainText());
    }
    return dx.Ok();
}

// Runs its steps in order: read the form, set the vnum, check the fields, confirm a changed vnum,
// confirm dropped lines. Any step that fails returns with the dialog still open and nothing
// written to m_shop.
void CShopEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    // The vnum goes into the copy before AcceptFields, so the checks see the new number.
    m_copy.SetVnum(m_vnum);
    if (!AcceptFields(this, m_copy, m_shop))
        return;
    if (!ConfirmNewVnum(this, m_home, m_shop, m_vnum, "Shop"))
        return;
    if (!ConfirmUnreadLinesDropped(this, m_shop, m_copy))
        return;
    {
        // The original is overwritten inside an UpdateScope on it; the scope closes before
        // done(result) ends the dialog.
        Diku::UpdateScope update(m_shop);
        m_shop = m_copy;
    }
    done(result);
}

// OK and Enter go through the same checks as Next and Previous instead of closing at once.
void CShopEditor::accept()
{
    Finish(QDialog::Accepted);
}
