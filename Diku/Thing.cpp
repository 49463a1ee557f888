#include "Diku/Thing.h"

#include <cstdio>

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

namespace Diku {

std::string ThingAffect::Text() const
{
    if (IsEmpty())
        return ">>Empty<<";
    if (const char* name = ApplyNames.At(location))
        return std::string("Affects ") + name + " by " + std::to_string(modifier);
    return "Affects Location " + std::to_string(location) + " by " + std::to_string(modifier);
}

// A copy is a new prototype: it is worn by nobody.
Thing::Thing(const Thing& o)
    : DikuItem(o), view(o.view), action(o.action), use(o.use), type(o.type), wearFlags(o.wearFlags),
      extraFlags(o.extraFlags), restrictionFlags(o.restrictionFlags), weight(o.weight), cost(o.cost), rent(o.rent),
      values(o.values), level(o.level), affects(o.affects), extraDescs(o.extraDescs), procs(o.procs)
{
}

Thing& Thing::operator=(const Thing& o)
{
    if (this == &o)
        return *this;
    UpdateScope update(*this);
    DikuItem::operator=(o);
    TakeField(view, o.view, ThingHintView);
    TakeField(action, o.action, ThingHintAction);
    TakeField(use, o.use, ThingHintUse);
    TakeField(type, o.type, ThingHintType);
    TakeField(wearFlags, o.wearFlags, ThingHintWearFlags);
    TakeField(extraFlags, o.extraFlags, ThingHintExtraFlags);
    TakeField(restrictionFlags, o.restrictionFlags, ThingHintRestrictionFlags);
    TakeField(weight, o.weight, ThingHintWeight);
    TakeField(cost, o.cost, ThingHintCost);
    TakeField(rent, o.rent, ThingHintRent);
    TakeField(values, o.values, ThingHintValues);
    TakeField(level, o.level, ThingHintLevel);
    TakeField(affects, o.affects, ThingHintAffects);
    TakeField(extraDescs, o.extraDescs, ThingHintExtraDescs);
    TakeField(procs, o.procs, ThingHintProcs);
    return *this;
}

void Thing::SetAction(const std::string& t)
{
    if (t != action) {
        action = t;
        Changed(ThingHintAction);
    }
}

void Thing::SetView(const std::string& t)
{
    if (t != view) {
        view = t;
        Changed(ThingHintView);
    }
}

void Thing::SetUse(const std::string& t)
{
    if (t != use) {
        use = t;
        Changed(ThingHintUse);
    }
}

void Thing::SetValue(int index, int value)
{
    if (index < 0 || index >= static_cast<int>(values.size()))
        return;
    if (values[static_cast<std::size_t>(index)] != value) {
        values[static_cast<std::size_t>(index)] = value;
        Changed(ThingHintValues);
    }
}

int Thing::GetValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(values.size()))
        return 0;
    return values[static_cast<std::size_t>(index)];
}

std::string Thing::Describe(int key) const
{
    switch (key) {
    case Short:
        return action;
    case Long:
    case Description:
        return view;
    default:
        return DikuItem::Describe(key);
    }
}

void Thing::Write(std::ostream& out) const
{
    out << '#' << vnum << '\n';
    WriteTildeText(name, out);
    WriteTildeText(action, out);
    WriteTildeText(view, out);
    WriteTildeText(use, out);
    out << type.Value() << ' ' << extraFlags.Value() << ' ' << wearFlags.Value() << ' ' << restrictionFlags.Value()
        << '\n';
    out << values[0] << ' ' << values[1] << ' ' << values[2] << ' ' << values[3] << '\n';
    out << weight << ' ' << cost << ' ' << rent << '\n';
    for (const ThingAffect& a : affects)
        if (!a.IsEmpty())
            out << "A\n" << a.location << ' ' << a.modifier << '\n';
    WriteExtraDescItems(extraDescs, out);
    WriteProcItems(procs, out);
    if (level != 0)
        out << "L\n" << level << '\n';
}

void Thing::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    SetDamagedLine(0);
    ReadHead(in);
    name = in.ReadTildeText();
    action = in.ReadTildeText();
    view = in.ReadTildeText();
    use = in.ReadTildeText();
    // The numbers are read as a stream, as the game reads them; what stands after the last one
    // is discarded by the game, so a reading of it would be a guess, reported and kept as read.
    auto leftOver = [&](const char* line) {
        if (!in.Failed() && !in.RestOfLineBlank())
            ReportGuess(*this, in.Line(), std::string("numbers or text left over at the end of the ") + line);
    };
    in.ReadField(type);
    in.ReadField(extraFlags);
    in.ReadField(wearFlags);
    in.ReadField(restrictionFlags);
    for (int& v : values)
        in.ReadInt(v);
    in.ReadInt(weight);
    in.ReadInt(cost);
    in.ReadInt(rent);
    if (in.Failed())
        return;
    // A block letter right after the last number begins the next block, as the game reads it.
    in.SkipSpaces();
    const int next = in.Peek();
    if (next != 'A' && next != 'E' && next != 'L' && next != 'P') {
        leftOver("weight line");
        in.SkipLine();
    }

    procs.clear();
    affects.clear();
    extraDescs.clear();
    // The record ends at the next record head, the end mark or the end of the text; none of
    // them is a fault, so the reader is left unfailed.
    while (!in.Failed() && in.SkipBlanks()) {
        const char c = static_cast<char>(in.Get());
        switch (c) {
        case '#':
        case '$':
            in.Unget();
            return;
        case 'A': {
            in.SkipLine();
            ThingAffect a;
            in.ReadInt(a.location);
            in.ReadInt(a.modifier);
            if (in.Failed())
                return;
            affects.push_back(a);
            break;
        }
        case 'E':
            if (!ReadExtraDescItem(in, extraDescs))
                return;
            break;
        case 'L':
            in.SkipLine();
            in.ReadInt(level);
            if (!in.Failed())
                in.SkipLine();
            break;
        case 'P':
            ReadProcItem(in, procs);
            break;
        case ';':
        case '*':
            // A comment line: the builder's note, kept with the object's text.
            in.SkipLine(std::string::npos);
            break;
        default: {
            std::string rest;
            if (in.Peek() != -1)
                in.ReadLine(rest);
            // Each report is a line of its own, so that a list of them stays readable.
            ReportProblem(*this, 0, "Error: " + std::string(1, c) + rest);
            // The line is lost to the game: the record is kept as it was read.
            if (DamagedLine() == 0)
                SetDamagedLine(in.Line() > 1 ? in.Line() - 1 : 1);
            break;
        }
        }
    }
}

} // namespace Diku
