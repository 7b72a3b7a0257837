// Reads the text of a save as loading does. The properties and records of a text, written out and read again, read
// as before: nothing that a load accepts is lost by the next save. The files' outer layers, Base64 and
// the cipher, read damaged input too.

#include "Fuzzing.h"
#include "foundation/files/EncryptUtil.h"
#include "kernel/data/DataOwner.h"
#include "kernel/data/PropListText.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace DruneEngine;

constexpr char Separator1 = ',';
constexpr char Separator2 = '|';

// One object's saved state.
struct Saved {
    DataOwner owner{.isDataLoaded = true};
    PropertyTable properties{owner};
    RecordSet records{owner};

    void Read(std::string_view text) { PropListText::Read(properties, records, text, Separator1, Separator2); }
    std::string Write(const VarList& names) const
    {
        return PropListText::Write(properties, records, names, Separator1, Separator2);
    }
    VarList names() const
    {
        VarList props;
        VarList recs;
        properties.GetPropList(props);
        records.GetRecordList(recs);
        for (int i = 0; i < recs.count(); ++i)
            props << "@" + recs.GetString(i);
        return props;
    }
};

// Whether `copy` reads as `original`: NaN reads as nothing, so it is let through.
bool ReadsAs(const Var& copy, const Var& original)
{
    const bool notANumber = original.doubleValue() != original.doubleValue();
    return notANumber || copy.ReadsAs(original);
}

bool SameState(const Saved& copy, const Saved& original, const VarList& names)
{
    for (int i = 0; i < names.count(); ++i) {
        const std::string_view name = names.GetString(i);
        if (!name.starts_with('@')) {
            if (!ReadsAs(copy.properties.GetProp(name), original.properties.GetProp(name)))
                return false;
            continue;
        }
        const RecordPtr kept = original.records.FindRecord(name.substr(1));
        const RecordPtr read = copy.records.FindRecord(name.substr(1));
        const int rows = kept ? kept->rowCount() : 0;
        if ((read ? read->rowCount() : 0) != rows)
            return false;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < kept->colCount(); ++col) {
                if (!ReadsAs(read->GetVar(row, col), kept->GetVar(row, col)))
                    return false;
            }
        }
    }
    return true;
}

void RoundTrip(std::string_view text)
{
    Saved loaded;
    loaded.Read(text);
    const VarList names = loaded.names();
    const std::string saved = loaded.Write(names);

    Saved reloaded;
    reloaded.Read(saved);
    if (!SameState(reloaded, loaded, names)) {
        std::fprintf(stderr, "read:  %.*s\nsaved: %s\nread back: %s\n", static_cast<int>(text.size()), text.data(),
                     saved.c_str(), reloaded.Write(names).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    const auto [way, input] = Fuzzing::Choose({data, size}, 3);
    const std::string_view text = Brell::AsText(input);
    try {
        switch (way) {
        case 0: RoundTrip(text); break;
        case 1: static_cast<void>(Brell::EncryptUtil::UnBase64(text)); break;
        default: static_cast<void>(Brell::EncryptUtil::UnAesStr(text, "fuzzing the key", "fuzzing the iv")); break;
        }
    } catch (const Brell::EncryptUtil::CryptoError&) {
    }
    return 0;
}
