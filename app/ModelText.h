#pragma once
// World files are 8-bit text; Latin-1 maps every byte to one character and back, so record texts
// survive the trip through widgets and the clipboard unchanged.

#include <QString>

#include <string>

namespace Quorvane {

inline QString FromModel(const std::string& s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string ToModel(const QString& s)
{
    const QByteArray bytes = s.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace Quorvane
