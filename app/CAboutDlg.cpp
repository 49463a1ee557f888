/*
 * Builds the About dialog: an icon, a version line and a notice, with an OK button that accepts.
 * The version comes from the build-time QUORVANE_VERSION string, which ParseVersion packs into two
 * 32-bit words of two 16-bit parts each, and VersionLine formats those words back into text.
 * VersionText and NoticeText read the labels back.
 */
#include "CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorvane {

namespace {
const char* const ProductName = "Quorvane";
const char* const LegalCopyright = "Copyright (C) 2026 Marrowind";
} // namespace

QString CAboutDlg::VersionLine(const QString& product, std::uint32_t ms, std::uint32_t ls)
{
    if (ls != 0)
        return QStringLiteral("%1 %2.%3.%4.%5").arg(product).arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    return QStringLiteral("%1 %2.%3").arg(product).arg(ms >> 16).arg(ms & 0xFFFF);
}

void CAboutDlg::ParseVersion(const QString& version, std::uint32_t& ms, std::uint32_t& ls)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // A missing or non-numeric part reads as 0, and each part is cut to 16 bits, so "70000"
    // becomes 4464.
    auto part = [&parts](int i) { return static_cast<std::uint32_t>(parts.value(i).toUInt() & 0xFFFF); };
    ms = (part(0) << 16) | part(1);
    ls = (part(2) << 16) | part(3);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Quorvane"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/quorvane.png")).pixmap(48, 48));
    // Without the macro both words stay 0 and the line reads "Quorvane 0.0".
    std::uint32_t ms = 0, ls = 0;
#ifdef QUORVANE_VERSION
    ParseVersion(QStringLiteral(QUORVANE_VERSION), ms, ls);
#endif
    m_version = new QLabel(VersionLine(QString::fromLatin1(ProductName), ms, ls), this);
    m_notice = new QLabel(QString::fromLatin1(LegalCopyright), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_version);
    texts->addWidget(m_notice);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(buttons, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
}

// Reads back the label texts rather than recomputing them.
QString CAboutDlg::VersionText() const
{
    return m_version->text();
}

QString CAboutDlg::NoticeText() const
{
    return m_notice->text();
}

} // namespace Quorvane
