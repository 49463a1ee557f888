#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;

namespace Quorvane {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Quorvane 1.26.7.0", or "Quorvane 1.26" when the less significant word is 0.
    static QString VersionLine(const QString& product, std::uint32_t mostSignificant, std::uint32_t leastSignificant);
    // The program's own version as the two words of a version resource ("1.26.7.0").
    static void ParseVersion(const QString& version, std::uint32_t& ms, std::uint32_t& ls);

    QString VersionText() const;
    QString NoticeText() const;

private:
    QLabel* m_version;
    QLabel* m_notice;
};

} // namespace Quorvane
