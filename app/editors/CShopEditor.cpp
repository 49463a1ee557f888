#include "editors/CShopEditor.h"

#include "editors/EditorSupport.h"
#include "ui_CShopEditor.h"

using namespace Quorvane;

namespace {
constexpr int MessageLimit = 70;
// The shop's trade lists offer the object types up to "FOOD".
constexpr int TradeTypes = 20;
}

CShopEditor::CShopEditor(Diku::Shop& shop, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CShopEditor>()), m_shop(shop), m_copy(shop), m_vnum(shop.GetVnum())
{
    m_ui->setupUi(this);
    for (QLineEdit* e : {m_ui->keeperBrokeEdit, m_ui->keeperNoItemEdit, m_ui->wrongTypeEdit, m_ui->sellerBrokeEdit,
                         m_ui->sellerNoItemEdit, m_ui->tellBuyEdit, m_ui->tellSellEdit})
        LimitInput(e, MessageLimit);
    ShowFields();
    connect(m_ui->okButton, &QPushButton::clicked, this, &CShopEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CShopEditor::reject);
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
}

CShopEditor::~CShopEditor() = default;

void CShopEditor::ShowFields()
{
    m_ui->keeperBrokeEdit->setText(ToQ(m_copy.keeperBroke));
    m_ui->keeperNoItemEdit->setText(ToQ(m_copy.keeperNoItem));
    m_ui->keeperText->clear();
    m_ui->wrongTypeEdit->setText(ToQ(m_copy.wrongType));
    m_ui->roomText->clear();
    m_ui->sellerBrokeEdit->setText(ToQ(m_copy.sellerBroke));
    m_ui->sellerNoItemEdit->setText(ToQ(m_copy.sellerNoItem));
    m_ui->tellBuyEdit->setText(ToQ(m_copy.tellBuy));
    m_ui->tellSellEdit->setText(ToQ(m_copy.tellSell));
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    FillEnumCombo(m_ui->ifAttackedCombo, {"Warn", "Scram!"}, m_copy.ifAttacked);
    FillEnumCombo(m_ui->ifBrokeCombo, {"Puke", "Grin"}, m_copy.ifBroke);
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
    const QStringList tradeNames = TableNames(Diku::ItemTypeNames, TradeTypes);
    for (int i = 0; i < 5; ++i)
        FillEnumCombo(trades[i], tradeNames, m_copy.trades[i], &Diku::ItemTypeNames);
}

bool CShopEditor::TakeControls()
{
    FieldExchange dx(this);
    dx.Text(m_ui->keeperBrokeEdit, m_copy.keeperBroke, MessageLimit);
    dx.Text(m_ui->keeperNoItemEdit, m_copy.keeperNoItem, MessageLimit);
    dx.Text(m_ui->wrongTypeEdit, m_copy.wrongType, MessageLimit);
    dx.Text(m_ui->sellerBrokeEdit, m_copy.sellerBroke, MessageLimit);
    dx.Text(m_ui->sellerNoItemEdit, m_copy.sellerNoItem, MessageLimit);
    dx.Text(m_ui->tellBuyEdit, m_copy.tellBuy, MessageLimit);
    dx.Text(m_ui->tellSellEdit, m_copy.tellSell, MessageLimit);
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    if (dx.Ok()) {
        m_copy.ifAttacked = EnumComboValue(m_ui->ifAttackedCombo, m_copy.ifAttacked);
        m_copy.ifBroke = EnumComboValue(m_ui->ifBrokeCombo, m_copy.ifBroke);
    }
    dx.Number(m_ui->buyEdit, m_copy.buyProfit);
    dx.Int(m_ui->close1Edit, m_copy.close1);
    dx.Int(m_ui->close2Edit, m_copy.close2);
    dx.Int(m_ui->keeperEdit, m_copy.keeper);
    dx.Int(m_ui->open1Edit, m_copy.open1);
    dx.Int(m_ui->open2Edit, m_copy.open2);
    QLineEdit* produces[] = {m_ui->produce0Edit, m_ui->produce1Edit, m_ui->produce2Edit, m_ui->produce3Edit,
                             m_ui->produce4Edit};
    for (int i = 0; i < 5; ++i)
        dx.Int(produces[i], m_copy.producing[i]);
    dx.Int(m_ui->roomEdit, m_copy.room);
    dx.Number(m_ui->sellEdit, m_copy.sellProfit);
    if (dx.Ok()) {
        QComboBox* trades[] = {m_ui->trade0Combo, m_ui->trade1Combo, m_ui->trade2Combo, m_ui->trade3Combo,
                               m_ui->trade4Combo};
        for (int i = 0; i < 5; ++i)
            m_copy.trades[i] = EnumComboValue(trades[i], m_copy.trades[i]);
    }
    return dx.Ok();
}

void CShopEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    m_copy.SetVnum(m_vnum);
    {
        Diku::UpdateScope update(m_shop);
        m_shop = m_copy;
    }
    done(result);
}

void CShopEditor::accept()
{
    Finish(QDialog::Accepted);
}
