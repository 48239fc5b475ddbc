/* Loaded into the compiler through the compiler launcher (LD_PRELOAD) to cut its page faults.
 *
 * On the virtual machines the builds run on, a page fault costs tens of microseconds, and a
 * compile of this project takes tens of thousands of them: most of them on the precompiled
 * header, which the compiler maps privately and then writes to page by page as it marks what it
 * uses, and the rest on its own heap. Measured on such a machine, half the CPU time of a test's
 * compile went to faults. Two changes, neither of which changes what the compiler writes:
 *
 * - A private, writable mapping of a ".gch" file opened for reading is refused. The compiler
 *   then reads the header into memory of its own, its fallback wherever mapping fails, so
 *   nothing is copied on write. The header it writes is mapped as before.
 * - Large anonymous mappings (that memory and the compiler's heap) ask for transparent huge
 *   pages, where the system grants them on request: one fault for 2 MiB instead of 512.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void *(*MmapFunction)(void *, size_t, int, int, int, off_t);

enum { hugePageBytes = 2 * 1024 * 1024 };

static MmapFunction nextMmap(void)
{
    static MmapFunction next;
    if (!next)
        next = (MmapFunction)dlsym(RTLD_NEXT, "mmap");
    return next;
}

/* A precompiled header opened for reading only: the compiler also maps the one it writes. */
static int isPrecompiledHeaderRead(int fd)
{
    const int mode = fcntl(fd, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) != O_RDONLY)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 4)
        return 0;
    path[length] = '\0';
    return strcmp(path + length - 4, ".gch") == 0;
}

void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset)
{
    const MmapFunction next = nextMmap();
    if (!next) {
        errno = ENOSYS;
        return MAP_FAILED;
    }
    if (fd >= 0 && (flags & MAP_PRIVATE) && (protection & PROT_WRITE) && isPrecompiledHeaderRead(fd)) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    void *mapped = next(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && fd < 0 && length >= hugePageBytes)
        madvise(mapped, length, MADV_HUGEPAGE);   /* a refusal leaves the mapping as it was */
    return mapped;
}
