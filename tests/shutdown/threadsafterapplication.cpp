// Preloaded (LD_PRELOAD) into the real tuvo program by a test: once the program's application
// object is gone, writes the names of the process's threads that still run to standard error as
// one line, "threads after the application: [NAME, NAME]" (the brackets empty when none). A
// thread still there then runs into the process's exit handlers. Threads that have been told to
// end get two seconds to be gone first. Only the one call is intercepted; the program runs as
// it is.

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string runningThreads()
{
    std::string names;
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return "(no task list)";
    while (const dirent *task = readdir(tasks)) {
        if (task->d_name[0] == '.' || std::atoi(task->d_name) == getpid())
            continue;
        char path[64];
        char name[32] = "";
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        if (FILE *comm = std::fopen(path, "r")) {
            if (std::fgets(name, sizeof name, comm))
                name[std::strcspn(name, "\n")] = '\0';
            std::fclose(comm);
        }
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    closedir(tasks);
    return names;
}

} // namespace

// QApplication::~QApplication(), the complete object's destructor as the program calls it.
extern "C" void _ZN12QApplicationD1Ev(void *application)
{
    using Destructor = void (*)(void *);
    const auto destroy = reinterpret_cast<Destructor>(dlsym(RTLD_NEXT, "_ZN12QApplicationD1Ev"));
    destroy(application);

    std::string left = runningThreads();
    for (int wait = 0; wait < 200 && !left.empty(); ++wait) {
        usleep(10000);
        left = runningThreads();
    }
    std::fprintf(stderr, "threads after the application: [%s]\n", left.c_str());
    std::fflush(stderr);
}
