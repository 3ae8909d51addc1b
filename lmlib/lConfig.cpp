/*
 * Keeps one record per keyword-table row and moves values between a settings file, the records and
 * the program's bound variables. Construction copies the table and applies the defaults. ParseFile
 * finds each line's keyword case-insensitively and hands its value to ProcessArgument, which
 * checks it against the row's limits and stores it in the record and in any bound variable.
 * StoreFile writes every record back, taking bound variables' current contents. The per-keyword
 * state bits are cleared only by SetDefault, so parsing again without it rejects non-list,
 * non-repeat keywords already seen as double definitions.
 */
#include "lmlib/lConfig.h"

#include "lmlib/FileNames.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/LmState.h"
#include "lmlib/lFile.h"

namespace {

constexpr const char* DefaultExtension = "Cfg";
constexpr std::uint32_t KeywordWidth = 20;
constexpr std::uint32_t ValueColumnWidth = 35;
constexpr const char* CommentLead = "; ";
constexpr const char* CommentLine = ";";
constexpr const char* StoredByText = "; Configuration was stored by ";

// These bits are stripped from the table's types and cleared by SetDefault, so per-keyword state
// never comes from the table.
constexpr std::uint32_t StateBits = cfgDefined | cfgHasValue;

} // namespace

lConfig::lConfig(const lCfgDef* table, const lString& fileName) : FileName(fileName) {
    for (const lCfgDef* row = table; row->Keyword != nullptr; ++row) {
        auto record = std::make_unique<lCfgKey>();
        record->Keyword = row->Keyword;
        record->Description = StrOrEmpty(row->Description);
        record->Bits = row->Type & ~StateBits;
        record->Minimum = row->Minimum;
        record->Maximum = row->Maximum;
        record->Default = StrOrEmpty(row->Default);
        record->Variable = row->Variable;
        record->UserWord = row->UserWord;
        // A numeric row's default must parse as a number; otherwise construction reports it
        // through LmFatal.
        if ((record->Bits & cfgString) == 0 && !StrToNum(record->Default, record->DefaultNumber))
            LmFatal("Bad default numeric value \"" + record->Default + "\"");
        Keys.push_back(std::move(record));
    }
    SetDefault();
}

lConfig::~lConfig() {
    Check.Enter("lConfig::~lConfig", LM_CALLER());
    for (auto& record : Keys)
        RemoveList(*record);
    Keys.clear();
    Check.Kill("lConfig::~lConfig", LM_CALLER());
}

void lConfig::SetDefault() {
    Check.Enter("lConfig::SetDefault", LM_CALLER());
    for (auto& record : Keys) {
        SetDefVal(*record);
        record->Bits &= ~StateBits;
    }
}

void lConfig::SetDefVal(lCfgKey& record) {
    Check.Enter("lConfig::SetDefVal", LM_CALLER());
    RemoveList(record);
    record.Value = record.Default;
    record.Value.AuxValue = record.DefaultNumber;
    UpdateUserVariable(record);
}

void lConfig::RemoveList(lCfgKey& record) {
    Check.Enter("lConfig::RemoveList", LM_CALLER());
    record.Extra.clear();
}

void lConfig::UpdateUserVariable(lCfgKey& record) {
    Check.Enter("lConfig::UpdateUserVariable", LM_CALLER());
    // List keywords never write their variable. Numbers are written as raw 32 bits, so a signed
    // row's -1 lands as 0xFFFFFFFF in the std::uint32_t the variable is written as.
    if ((record.Bits & cfgList) != 0 || record.Variable == nullptr)
        return;
    if ((record.Bits & cfgString) != 0)
        *static_cast<lString*>(record.Variable) = record.Value;
    else
        *static_cast<std::uint32_t*>(record.Variable) = record.Value.AuxValue;
}

lConfig::lCfgKey* lConfig::SearchKey(const lString& key) {
    Check.Enter("lConfig::SearchKey", LM_CALLER());
    // Both sides are upper-cased, so Port, PORT and port find the same record; the first match
    // wins.
    const lString wanted = UpperStr(key);
    for (auto& record : Keys)
        if (UpperStr(record->Keyword) == wanted)
            return record.get();
    return nullptr;
}

// Signed rows show the bits as std::int32_t, so 0xFFFFFFF6 prints as -10.
lString lConfig::iNumberText(const lCfgKey& record, std::uint32_t number) const {
    return (record.Bits & cfgSigned) != 0 ? SDecStr(static_cast<std::int32_t>(number))
                                          : DecStr(number, 0);
}

lString lConfig::ProcessArgument(lCfgKey& record, const lString& value) {
    Check.Enter("lConfig::ProcessArgument", LM_CALLER());
    lString accepted = value;
    std::uint32_t number = 0;
    // A flag-only keyword takes 1, whatever text it came with.
    if ((record.Bits & cfgFlagOnly) != 0) {
        accepted = "1";
        number = 1;
    } else if ((record.Bits & cfgString) != 0) {
        const std::uint32_t n = value.Length();
        // String limits are inclusive: with Minimum 2 and Maximum 8, lengths 2 through 8 pass.
        if (n < record.Minimum)
            return "Too short string value \"" + value + "\" -- at least " +
                   DecStr(record.Minimum, 0) + ". expected";
        if (n > record.Maximum)
            return "Too long string value \"" + value + "\" -- max. " + DecStr(record.Maximum, 0) +
                   ". chars enabled";
    } else {
        // An empty value skips parsing and counts as 0, which must still lie within the limits.
        if (value.Length() != 0 && !StrToNum(value, number))
            return "Bad numeric value \"" + value + "\"";
        // Signed rows compare as std::int32_t, so Minimum 0xFFFFFFF6 means -10 and a parsed 5
        // passes against it.
        const bool isSigned = (record.Bits & cfgSigned) != 0;
        const bool low =
            isSigned ? static_cast<std::int32_t>(number) < static_cast<std::int32_t>(record.Minimum)
                     : number < record.Minimum;
        const bool high =
            isSigned ? static_cast<std::int32_t>(number) > static_cast<std::int32_t>(record.Maximum)
                     : number > record.Maximum;
        if (low)
            return "Too low numeric value \"" + iNumberText(record, number) + "\" -- min. " +
                   iNumberText(record, record.Minimum) + ". enabled";
        if (high)
            return "Too high numeric value \"" + iNumberText(record, number) + "\" -- max. " +
                   iNumberText(record, record.Maximum) + ". enabled";
    }

    // The first value of a list keyword goes into Value. Each later one, with cfgHasValue already
    // set, becomes an Extra copy whose Variable stays null, so StoreFile writes that copy's own
    // value.
    if ((record.Bits & cfgList) != 0 && (record.Bits & cfgHasValue) != 0) {
        auto extra = std::make_unique<lCfgKey>();
        extra->Keyword = record.Keyword;
        extra->Description = record.Description;
        extra->Bits = record.Bits;
        extra->Minimum = record.Minimum;
        extra->Maximum = record.Maximum;
        extra->Default = record.Default;
        extra->DefaultNumber = record.DefaultNumber;
        extra->UserWord = record.UserWord;
        extra->Value = accepted;
        extra->Value.AuxValue = number;
        record.Extra.push_back(std::move(extra));
    } else {
        record.Value = accepted;
        record.Value.AuxValue = number;
        UpdateUserVariable(record);
    }
    // Set only on success; a rejected value leaves Value and the variable as they were.
    record.Bits |= cfgHasValue;
    return lString();
}

// A given name replaces the remembered one; without either there is nothing to work on.
void lConfig::iTakeFileName(const lString& name, const char* emptyText) {
    // A given name is stored trimmed.
    if (name.Length() != 0)
        FileName = Trim(name);
    if (FileName.Length() == 0)
        LmInternal(emptyText);
}

lString lConfig::ParseFile(const lString& name) {
    Check.Enter("lConfig::ParseFile", LM_CALLER());
    iTakeFileName(name, "lConfig::ParseFile using empty file nama");

    // The extension is added only for opening and FileName keeps the name as given, so for a name
    // without extension StoreFile writes a different file than the one read here.
    lFile file(DefaultExt(FileName, DefaultExtension), lFile::FmRead);
    lString line;
    while (ReadMeaningfulLine(file, line)) {
        // Only the first '=' splits the line: key=a=b gives the value a=b.
        const std::int64_t p = line.PosCh(static_cast<unsigned char>(Separator));
        lString error;
        lCfgKey* record = nullptr;
        const lString key = Trim(p < 0 ? line : line.Copy(0, static_cast<std::uint32_t>(p)));
        if (p == 0) {
            error = "Empty keyword encountered";
        } else if ((record = SearchKey(key)) == nullptr) {
            error = "Undefined keyword \"" + key + "\"";
        } else if ((record->Bits & cfgDefined) != 0 &&
                   (record->Bits & (cfgList | cfgRepeat)) == 0) {
            // A second occurrence is an error unless the row is cfgList or cfgRepeat. BisAttr also
            // sets cfgDefined, so a marked keyword counts as already seen.
            error = "Double keyword \"" + key + "\" definition";
        } else {
            record->Bits |= cfgDefined;
            if ((record->Bits & cfgFlagOnly) != 0) {
                // A flag-only keyword must stand alone; with '=' even an empty value is refused.
                error = p < 0 ? ProcessArgument(*record, lString())
                              : "'" + lString(Separator) +
                                    "' and value are not allowed: flag-only keyword";
            } else if (p > 0) {
                error =
                    ProcessArgument(*record, Trim(line.Copy(static_cast<std::uint32_t>(p) + 1)));
            }
        }
        // The first error ends parsing, but values taken from earlier lines stay in the records
        // and variables.
        if (error.Length() != 0) {
            file.Close();
            return "Error in config file \"" + file.GetFName() + "\" in line " +
                   DecStr(file.LineCount, 0) + ". -- " + error;
        }
    }
    file.Close();
    return lString();
}

// Pads the keyword to 20 columns, adds " = " and the value, then pads to 35 before the
// description. Port with value 80 and description x gives Port, 16 spaces, " = 80", 10 spaces and
// " ; x".
lString lConfig::iStoreLine(const lCfgKey& record) const {
    lString s = PadRight(record.Keyword, KeywordWidth, ' ');
    // Whatever holds no value is written commented out, so that it reads back as its default:
    // a bare flag would read back as set, and "Key = ; default" as an empty value, 0.
    if ((record.Bits & cfgHasValue) == 0)
        s = CommentLead + s;
    if ((record.Bits & cfgFlagOnly) == 0) {
        s += " = ";
        if ((record.Bits & cfgHasValue) == 0) {
            s += CommentLead + record.Default;
        } else if ((record.Bits & cfgString) != 0) {
            // A bound variable takes precedence over Value, so changes the program made after
            // parsing are saved.
            s += record.Variable != nullptr ? *static_cast<const lString*>(record.Variable)
                                            : record.Value;
        } else {
            s += iNumberText(record, record.Variable != nullptr
                                         ? *static_cast<const std::uint32_t*>(record.Variable)
                                         : record.Value.AuxValue);
        }
    }
    return PadRight(s, ValueColumnWidth, ' ') + " ; " + record.Description;
}

void lConfig::StoreFile(const lString& name) {
    Check.Enter("lConfig::StoreFile", LM_CALLER());
    iTakeFileName(name, "lConfig::StoreFile using empty file nama");

    lFile file(FileName, lFile::FmCreate | lFile::FmWrite);
    const lTime now = LmNow();
    file.WriteLn(CommentLine);
    // The date has no pad character, so a one-digit day gets no leading character; the time has no
    // fraction.
    file.WriteLn(StoredByText + LmLib::State()->ProgramName + " " + DateStr(now, '\0') + " at " +
                 TimeStr(now, 0));
    file.WriteLn(CommentLine);
    for (const auto& record : Keys) {
        file.WriteLn(iStoreLine(*record));
        // A list keyword's extra values follow its own line, in the order they were read.
        for (const auto& extra : record->Extra)
            file.WriteLn(iStoreLine(*extra));
    }
    file.WriteLn(CommentLine);
    file.Close();
}

void lConfig::BisAttr(const lString& key) {
    Check.Enter("lConfig::BisAttr", LM_CALLER());
    lCfgKey* record = SearchKey(key);
    if (record == nullptr)
        LmInternal("Key \"" + key + "\" was not found while BisAttr");
    // Setting cfgDefined as well makes a later ParseFile reject this keyword as a double
    // definition, unless it is a list or repeat row.
    record->Bits |= StateBits;
}
