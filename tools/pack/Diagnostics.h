#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

// A place in the sources: a file relative to the content folder, and a line from 1 (0 when the whole file is meant).
struct Location {
    std::string file;
    int line = 0;

    std::string ToString() const;
};

// A fault in the content. Thrown where it is found, and caught by the step that was reading, which reports it and
// goes on with the next declaration.
class ContentError : public std::runtime_error {
public:
    ContentError(Location where, const std::string& cause);

    const Location& where() const { return m_Where; }
    const std::string& cause() const { return m_Cause; }

private:
    Location m_Where;
    std::string m_Cause;
};

// Every fault of one run, in the order found, each as "file:line: cause".
class Diagnostics {
public:
    void Report(const Location& where, std::string_view cause);
    void Report(const ContentError& error) { Report(error.where(), error.cause()); }

    // Runs `work`, reporting a ContentError that it throws. Returns whether it finished.
    template <class Work>
    bool Guard(Work&& work)
    {
        try {
            work();
            return true;
        } catch (const ContentError& error) {
            Report(error);
            return false;
        }
    }

    bool empty() const { return m_Lines.empty(); }
    const std::vector<std::string>& lines() const { return m_Lines; }

    // What is worth knowing but fails nothing; each text once.
    void Warn(std::string_view text);
    const std::vector<std::string>& warnings() const { return m_Warnings; }

private:
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Warnings;
};

} // namespace Pack
