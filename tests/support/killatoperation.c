// Loaded with LD_PRELOAD into a writer process that a test kills part way. It counts the calls
// that change files (writes, syncs and truncations of regular files, links and renames) and,
// when KV_KILL_AT names one (counting from 1), kills the process with SIGKILL just before that
// call: a test aims at every step of a write, however fast or loaded the machine is. With
// KV_COUNT_TO set, the number of such calls is written to that file when the process ends.
// Writes to regular files pass at most 64 KiB a call, as POSIX lets any write fall short, so that
// a large file is written in several steps and a kill can land between them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long g_count;
static const size_t kLongestWrite = 64 * 1024;

static int isRegularFile(int fd)
{
    struct stat info;
    return fd > 2 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Counts one call that changes a file, and dies before it when it is the one aimed at.
static void step(void)
{
    ++g_count;
    const char *aim = getenv("KV_KILL_AT");
    if (aim && atol(aim) == g_count)
        raise(SIGKILL);
}

__attribute__((destructor)) static void reportCount(void)
{
    const char *to = getenv("KV_COUNT_TO");
    if (!to)
        return;
    FILE *out = fopen(to, "w");
    if (!out)
        return;
    fprintf(out, "%ld\n", g_count);
    fclose(out);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *data, size_t size)
{
    if (isRegularFile(fd)) {
        step();
        if (size > kLongestWrite)
            size = kLongestWrite;
    }
    return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    if (isRegularFile(fd)) {
        step();
        if (size > kLongestWrite)
            size = kLongestWrite;
    }
    return NEXT(pwrite)(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off64_t offset)
{
    if (isRegularFile(fd)) {
        step();
        if (size > kLongestWrite)
            size = kLongestWrite;
    }
    return NEXT(pwrite64)(fd, data, size, offset);
}

int fdatasync(int fd)
{
    if (isRegularFile(fd))
        step();
    return NEXT(fdatasync)(fd);
}

int fsync(int fd)
{
    if (isRegularFile(fd))
        step();
    return NEXT(fsync)(fd);
}

int ftruncate(int fd, off_t size)
{
    if (isRegularFile(fd))
        step();
    return NEXT(ftruncate)(fd, size);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    step();
    return NEXT(linkat)(fromFolder, from, toFolder, to, flags);
}

int rename(const char *from, const char *to)
{
    step();
    return NEXT(rename)(from, to);
}
