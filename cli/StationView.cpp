/*
 * Turns status texts and summary data into console lines: FiguresOfStatus splits a status into
 * phase, percent, speed and time left, which LiveLine and CompactLiveLine show until a headline
 * replaces them. SummaryLines pads summary rows into aligned columns, and OthersOnController
 * counts the overlapping spans on each span's controller.
 */
#include "cli/StationView.h"

#include "engine/Hms.h"
#include "engine/SizeText.h"

#include <algorithm>
#include <cctype>

namespace {

// These fragments are what FiguresOfStatus and PortLabel match; a status field in other wording
// falls through to the phase.
constexpr std::string_view FieldSeparator = ", ";
constexpr std::string_view RemainingSuffix = " remaining";
constexpr std::string_view ElapsedSuffix = " elapsed";
constexpr std::string_view SpeedSuffix = "MB/s";
constexpr std::string_view UsbPart = "usb-";
constexpr std::string_view ColumnGap = "  ";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsPercent(std::string_view field) {
    // Needs at least one digit before '%': "%" or "4.5%" is no percent and is read like any other
    // field.
    return field.size() >= 2 && field.back() == '%' &&
           std::all_of(field.begin(), field.end() - 1,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0" -> "usb-0:2:1.0": the socket, without the
// controller every drive of a hub shares and the SCSI address every stick has.
std::string PortLabel(std::string_view port) {
    if (port.empty())
        return "-";
    const std::size_t usb = port.find(UsbPart);
    if (usb == std::string_view::npos)
        return std::string(port);
    // The label ends at the next '-' after "usb-"; with none, npos keeps the rest of the text.
    const std::size_t end = port.find('-', usb + UsbPart.size());
    return std::string(port.substr(usb, end == std::string_view::npos ? end : end - usb));
}

void Append(std::string& line, std::string_view field) {
    // An empty field adds no gap, so a missing short name or phase leaves no doubled spacing.
    if (field.empty())
        return;
    if (!line.empty())
        line += ColumnGap;
    line += field;
}

// The headline's first words: "Good", "Fake", "Stopped answering".
std::string_view VerdictWords(std::string_view headline) {
    return headline.substr(0, headline.find(':'));
}

std::string TwoDigits(uint32_t number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string TimeText(uint64_t seconds) {
    // Hours take as many digits as they need; minutes and seconds are padded to two.
    const Hms time(seconds * 100);
    return std::to_string(time.Hours) + ":" + TwoDigits(time.Minutes) + ":" +
           TwoDigits(time.Seconds);
}

std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

std::string SpeedsText(const SummaryRow& row) {
    std::string speeds = OrDash(row.Speeds);
    // Example: Controller "usb1", OthersRan 2 and Speeds "write 10.0 MB/s" give "on usb1: write
    // 10.0 MB/s (measured while 2 other drives on this controller ran)".
    if (row.Controller.empty() || row.OthersRan == 0)
        return speeds;
    return "on " + row.Controller + ": " + speeds + " (measured while " +
           std::to_string(row.OthersRan) + " other " + (row.OthersRan == 1 ? "drive" : "drives") +
           " on this controller ran)";
}

} // namespace

StatusFigures FiguresOfStatus(std::string_view status) {
    StatusFigures figures;
    // Example: "writing, 42%, 10.5 MB/s, 0:01:00 elapsed, 0:02:00 remaining" gives phase
    // "writing", percent "42%", speed "10.5 MB/s" and time left "0:02:00"; the elapsed field is
    // dropped.
    std::string_view rest = Trimmed(status);
    while (!rest.empty()) {
        const std::size_t cut = rest.find(FieldSeparator);
        const std::string_view field =
            Trimmed(rest.substr(0, cut == std::string_view::npos ? rest.size() : cut));
        rest = cut == std::string_view::npos ? std::string_view{}
                                             : rest.substr(cut + FieldSeparator.size());
        if (field.empty() || EndsWith(field, ElapsedSuffix))
            continue;
        // A later field of the same kind replaces an earlier one; words after the percent are
        // dropped, only those before it form the phase.
        if (IsPercent(field))
            figures.Percent = field;
        else if (EndsWith(field, SpeedSuffix))
            figures.Speed = field;
        else if (EndsWith(field, RemainingSuffix))
            figures.TimeLeft = field.substr(0, field.size() - RemainingSuffix.size());
        else if (figures.Percent.empty()) {
            // The quick check's detail ("unit 3 of 40") belongs to its phase; a trailing comma
            // leaves its own.
            const std::string_view words =
                Trimmed(EndsWith(field, ",") ? field.substr(0, field.size() - 1) : field);
            if (!words.empty())
                figures.Phase += (figures.Phase.empty() ? "" : ", ") + std::string(words);
        }
    }
    return figures;
}

std::string LiveLine(const LiveDrive& drive) {
    std::string line = PortLabel(drive.Port);
    Append(line, drive.Short);
    Append(line, DecimalSizeText(drive.Bytes));
    if (!drive.Headline.empty()) {
        Append(line, drive.Headline);
        return line;
    }
    if (drive.Status.empty()) {
        Append(line, "starting");
        return line;
    }
    const StatusFigures figures = FiguresOfStatus(drive.Status);
    Append(line, figures.Phase);
    Append(line, figures.Percent);
    Append(line, figures.Speed);
    if (!figures.TimeLeft.empty())
        Append(line, figures.TimeLeft + " left");
    return line;
}

std::string CompactLiveLine(const std::vector<LiveDrive>& drives) {
    std::string line;
    for (const LiveDrive& drive : drives) {
        if (!line.empty())
            line += " | ";
        // Example: "sdb" at 42% and "sdc" ended with "Good: ..." give "sdb 42% | sdc Good"; a
        // drive with neither shows "-".
        line += drive.Short + " ";
        if (!drive.Headline.empty())
            line += VerdictWords(drive.Headline);
        else if (const std::string percent = FiguresOfStatus(drive.Status).Percent;
                 !percent.empty())
            line += percent;
        else
            line += "-";
    }
    return line;
}

std::vector<std::string> SummaryLines(const std::vector<SummaryRow>& rows) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    // Every row gets the same eight cells in the summary's column order; empty port, identity,
    // test, verdict and usable size show "-".
    for (const SummaryRow& row : rows)
        cells.push_back({row.Short, OrDash(row.Port), OrDash(row.Identity), OrDash(row.Test),
                         TimeText(row.Seconds), OrDash(row.Verdict), OrDash(row.Usable),
                         SpeedsText(row)});
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& row : cells)
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths.resize(std::max(widths.size(), row.size()));
            widths[i] = std::max(widths[i], row[i].size());
        }
    std::vector<std::string> lines = {"Summary:"};
    for (const std::vector<std::string>& row : cells) {
        std::string line;
        // Example: column width 3 and cell "sd" add one space plus the two-space gap, so each
        // column starts at the same offset on every row.
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // The last column is not padded: a row ends with its text.
            if (i + 1 < row.size())
                line += std::string(widths[i] - row[i].size(), ' ') + std::string(ColumnGap);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<unsigned> OthersOnController(const std::vector<ControllerSpan>& spans) {
    std::vector<unsigned> others(spans.size(), 0);
    // Spans overlap when each starts before the other ends: A [0,10), B [5,15) and C [10,20) on
    // one controller give 1, 2 and 1, as A and C only touch.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // A span without a controller counts 0 and never matches another's.
        if (spans[i].Controller.empty())
            continue;
        for (std::size_t j = 0; j < spans.size(); ++j)
            if (j != i && spans[j].Controller == spans[i].Controller &&
                spans[j].Start < spans[i].End && spans[i].Start < spans[j].End)
                ++others[i];
    }
    return others;
}
