#pragma once
// What the stores have to tell the player about their files: progress that came back from a backup,
// and writes that are failing (a full disk, a folder that cannot be written). The menu shows it in one
// line; the log has the details. One per persistence module, so each app (and each test) starts clean.
#include <string>
#include <vector>

namespace engine {

class PersistNotices {
public:
    // A damaged or missing file was replaced by its backup; what names it for the player.
    void Restored(std::string what) { AddOnce(restored_, std::move(what)); }
    // A damaged file had no usable backup and starts afresh.
    void StartedAfresh(std::string what) { AddOnce(afresh_, std::move(what)); }
    // A write did not reach the disk; the data stays in memory and is tried again.
    void SaveFailing(std::string why) { saveProblem_ = std::move(why); }
    // Every pending write has reached the disk again.
    void SaveWorking() { saveProblem_.clear(); }

    bool saveFailing() const { return !saveProblem_.empty(); }
    const std::string& saveProblem() const { return saveProblem_; }
    const std::vector<std::string>& restored() const { return restored_; }
    const std::vector<std::string>& afresh() const { return afresh_; }

    // The one line the menu shows, or empty when all is well. A failing save matters more than an old
    // restore, so it wins.
    std::string Line() const {
        if (saveFailing()) return "Progress could not be saved (" + saveProblem_ + "); the game keeps trying";
        std::string line;
        if (!restored_.empty()) line = "Restored from a backup: " + Join(restored_);
        if (!afresh_.empty()) line += (line.empty() ? "" : ". ") + std::string("Damaged, started afresh: ") + Join(afresh_);
        return line;
    }

private:
    static void AddOnce(std::vector<std::string>& list, std::string what) {
        for (const std::string& r : list)
            if (r == what) return;
        list.push_back(std::move(what));
    }
    static std::string Join(const std::vector<std::string>& list) {
        std::string out;
        for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i];
        return out;
    }

    std::vector<std::string> restored_;
    std::vector<std::string> afresh_;
    std::string saveProblem_;
};

}  // namespace engine
