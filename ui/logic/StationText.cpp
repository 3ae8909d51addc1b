/*
 * Reads the figures a row shows from a status line and builds the station texts. StatusFiguresOf
 * splits the line at commas and trims spaces from each field. It tries each field as a percentage,
 * then as a speed, then as a time left.
 */
#include "ui/logic/StationText.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view SpeedUnit = "MB/s";
constexpr std::string_view RemainingWord = " remaining";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The whole field as a number, or nothing.
bool WholeNumber(std::string_view field, double& value) {
    const char* end = field.data() + field.size();
    // Parses as a double and accepts only when every character is used. "12.345" passes; "12.3x"
    // and an empty field fail.
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && stop == end;
}

std::string Listed(const std::vector<std::string>& driveTexts) {
    std::string list;
    for (const std::string& text : driveTexts)
        list += "\r\n\t" + text;
    return list;
}

} // namespace

StatusFigures StatusFiguresOf(std::string_view status) {
    StatusFigures figures;
    bool first = true;
    while (!status.empty()) {
        const size_t comma = status.find(',');
        const std::string_view field = Trimmed(status.substr(0, comma));
        status = comma == std::string_view::npos ? std::string_view() : status.substr(comma + 1);
        double value = 0;
        // Each figure is taken from the first field that fits it, and later matches are ignored.
        // With " Writing units, 120 of 400, 23%, 1.234MB/s", "120 of 400" is dropped, Percent is
        // 23 and the speed is 1.234. A fractional percentage such as "45.7%" is cut to 45.
        if (figures.Percent < 0 && field.size() > 1 && field.back() == '%' &&
            WholeNumber(field.substr(0, field.size() - 1), value))
            figures.Percent = static_cast<int>(value);
        else if (figures.MbPerSecond < 0 && field.size() > SpeedUnit.size() &&
                 field.substr(field.size() - SpeedUnit.size()) == SpeedUnit &&
                 WholeNumber(field.substr(0, field.size() - SpeedUnit.size()), value))
            figures.MbPerSecond = value;
        else if (figures.Remaining.empty() && field.size() > RemainingWord.size() &&
                 field.substr(field.size() - RemainingWord.size()) == RemainingWord)
            figures.Remaining = field.substr(0, field.size() - RemainingWord.size());
        else if (first)
            figures.Phase = field;
        first = false;
    }
    return figures;
}

int OverallPercent(uint32_t passMask, uint32_t pass, int passPercent) {
    int passes = 0;
    int before = 0;
    // before counts the chosen passes that run ahead of pass. Example: mask 0b1011 holds passes 0,
    // 1 and 3. At pass 3, half done, this gives (2*100 + 50) / 3 = 83.
    for (uint32_t p = 0; p < 32; ++p)
        if ((passMask & (1u << p)) != 0) {
            ++passes;
            before += p < pass ? 1 : 0;
        }
    if (passes == 0)
        return 0;
    // Clamped so a stray percentage cannot push the result outside 0..100.
    const int within = passPercent < 0 ? 0 : passPercent > 100 ? 100 : passPercent;
    return (before * 100 + within) / passes;
}

std::string SpeedText(double mbPerSecond) {
    if (mbPerSecond < 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB/s", mbPerSecond);
    return text;
}

std::string StationEntryText(const std::vector<std::string>& shortNames) {
    std::string text = std::to_string(shortNames.size()) + " drives:";
    for (size_t i = 0; i < shortNames.size(); ++i)
        text += (i == 0 ? " " : ", ") + shortNames[i];
    return text;
}

std::string StationWriteQuestion(const std::vector<std::string>& driveTexts, bool keepsData) {
    const std::string count = std::to_string(driveTexts.size());
    if (keepsData)
        return "The quick check writes to sampled places on each of these " + count + " drives" +
               Listed(driveTexts) +
               "\r\nand puts their data back afterwards; on a drive that is not what it "
               "claims,\r\nsome data may be lost. Do you want to continue?";
    return "This test will erase all existing data on each of these " + count + " drives" +
           Listed(driveTexts) + "\r\nDo you want to continue?";
}
