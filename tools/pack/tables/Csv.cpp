#include "pack/tables/Csv.h"

namespace Pack {

CsvText ParseCsv(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());

    CsvText parsed;
    std::size_t at = 0;
    while (at < text.size()) {
        CsvRow row{static_cast<int>(parsed.rows.size()) + 1, {}};
        bool rowEnds = false;
        while (!rowEnds) {
            std::string& cell = row.cells.emplace_back();
            const int column = static_cast<int>(row.cells.size());
            if (at < text.size() && text[at] == '"') {
                ++at;
                while (true) {
                    if (at >= text.size()) {
                        parsed.fault = CsvFault{row.row, column, "a quote is never closed"};
                        return parsed;
                    }
                    const char letter = text[at++];
                    if (letter == '"') {
                        if (at < text.size() && text[at] == '"') {
                            cell.push_back('"');
                            ++at;
                            continue;
                        }
                        break;
                    }
                    cell.push_back(letter);
                }
                if (at < text.size() && text.substr(at).starts_with("\r\n"))
                    ++at;
                if (at < text.size() && text[at] != ',' && text[at] != '\n') {
                    parsed.fault = CsvFault{row.row, column, "text follows a closing quote"};
                    return parsed;
                }
            } else {
                const std::size_t end = text.find_first_of(",\n", at);
                cell.assign(text.substr(at, end == text.npos ? text.npos : end - at));
                if (cell.ends_with('\r'))
                    cell.pop_back();
                at = end == text.npos ? text.size() : end;
            }
            if (at >= text.size() || text[at] == '\n')
                rowEnds = true;
            ++at;
        }
        parsed.rows.push_back(std::move(row));
    }
    return parsed;
}

} // namespace Pack
