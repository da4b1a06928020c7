#pragma once
// A sticky world-writable folder (as /tmp) holding a symbolic link that another user
// planted, pointing at a file of ours: what every save must refuse to follow.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace sondara::test {

struct PlantedLink {
    static constexpr uid_t kOther = 54321;

    // In `dir`: the victim file "victim" holding "precious", and the folder "shared"
    // (mode 1777) with the link "shared/<name>" owned by kOther. Needs root.
    PlantedLink(const std::string& dir, const std::string& name)
        : victim(dir + "/victim"), shared(dir + "/shared"), link(shared + "/" + name) {
        std::ofstream(victim) << "precious";
        ok = ::mkdir(shared.c_str(), 0777) == 0 && ::chmod(shared.c_str(), 01777) == 0 &&
             ::symlink(victim.c_str(), link.c_str()) == 0 && ::lchown(link.c_str(), kOther, kOther) == 0;
    }
    std::string VictimBytes() const {
        std::ifstream in(victim);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool LinkStays() const {
        struct stat st {};
        return ::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    std::string victim, shared, link;
    bool ok = false;
};

}  // namespace sondara::test
