#pragma once
// lConfig: a program's settings in a text file of "keyword = value" lines. The program describes
// its settings once in a keyword table (lCfgDef rows ending with a row whose keyword is null);
// lConfig sets every bound variable to its default, parses a file checking each value against
// its row (returning the first bad line's message), and stores the file with the keywords the
// program did not set commented out with their defaults. Used by one thread at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "lmlib/lCheck.h"
#include "lmlib/lString.h"

// Type bits of a row.
inline constexpr std::uint32_t cfgString = 0x01;   // an lString value, else a 32-bit number
inline constexpr std::uint32_t cfgSigned = 0x02;   // numbers are signed
inline constexpr std::uint32_t cfgList = 0x04;     // may repeat; every value is kept
inline constexpr std::uint32_t cfgRepeat = 0x20;   // may repeat; the last value wins
inline constexpr std::uint32_t cfgFlagOnly = 0x80; // stands alone, its presence means 1
// State bits, kept per keyword.
inline constexpr std::uint32_t cfgDefined = 0x08;  // seen in the file, or marked by BisAttr
inline constexpr std::uint32_t cfgHasValue = 0x10; // a value was taken, or marked by BisAttr

// One row of a keyword table. Variable points at an std::int32_t / std::uint32_t for numbers and
// at an lString for strings (may be null). Minimum and Maximum are the limits of the value (two's
// complement for signed rows) or of the string's length.
struct lCfgDef {
    const char* Keyword;
    void* Variable;
    std::uint32_t Type;
    std::uint32_t Minimum;
    std::uint32_t Maximum;
    const char* Default;
    const char* Description;
    std::uint32_t UserWord;
};

class lConfig {
public:
    // table ends with a row whose Keyword is null and has at least one row before it.
    lConfig(const lCfgDef* table, const lString& fileName);
    ~lConfig();
    lConfig(const lConfig&) = delete;
    lConfig& operator=(const lConfig&) = delete;

    // Empty on success, else the message of the first error. An empty name reuses the last one;
    // ".Cfg" is added to a name without extension.
    lString ParseFile(const lString& name);
    void StoreFile(const lString& name);
    // Marks key defined and valued, so that StoreFile writes the variable's current value.
    void BisAttr(const lString& key);
    void SetDefault();

private:
    // One keyword of the table with its state and value.
    struct lCfgKey {
        lString Keyword;
        lString Description;
        std::uint32_t Bits = 0;
        std::uint32_t Minimum = 0;
        std::uint32_t Maximum = 0;
        lString Default;
        std::uint32_t DefaultNumber = 0;
        lString Value; // AuxValue holds the value's number
        void* Variable = nullptr;
        std::uint32_t UserWord = 0;
        std::vector<std::unique_ptr<lCfgKey>> Extra; // further values of a cfgList keyword
    };
    void SetDefVal(lCfgKey& record);
    lCfgKey* SearchKey(const lString& key);
    lString ProcessArgument(lCfgKey& record, const lString& value);
    void UpdateUserVariable(lCfgKey& record);
    void RemoveList(lCfgKey& record);
    void iTakeFileName(const lString& name, const char* emptyText);
    lString iStoreLine(const lCfgKey& record) const;
    lString iNumberText(const lCfgKey& record, std::uint32_t number) const;

    std::vector<std::unique_ptr<lCfgKey>> Keys;
    char Separator = '=';
    lString FileName;
    lCheck Check{"lConfig constructor"};
};
