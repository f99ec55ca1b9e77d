#include "NearestName.h"

#include "Escaping.h"
#include "model/AsciiCase.h"

#include <algorithm>

namespace kestrow::cli {
namespace {

using host::AsciiLower;

// Edits from one text to the other, a swap of neighbours counting as one.
size_t Distance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) && AsciiLower(a[i - 2]) == AsciiLower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(std::string_view word, const std::vector<std::string>& names)
{
    // Long input is no typing slip of a name; comparing it would only cost.
    if (word.empty() || word.size() > 200) return "";
    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const std::string& name : names) {
        const size_t distance = Distance(word, name);
        if (!best || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    // A third of the word may be wrong, at least one letter of it.
    const size_t allowed = std::max<size_t>(1, word.size() / 3);
    return best && bestDistance <= allowed ? *best : "";
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& names)
{
    const std::string nearest = NearestName(word, names);
    return nearest.empty() ? "" : "; did you mean " + Echo(nearest) + "?";
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace kestrow::cli
