// A file system of the tests' own whose reads of one file never answer, as
// a network file system's do when its server has gone, but give way to a
// signal the way those do (the reader's read fails with EINTR):
//
//     hanging_fs SOURCE HANGING_NAME NOTES MOUNTPOINT [FUSE OPTIONS]
//
// It shows the files of the folder SOURCE, read-only; a read of the file
// named HANGING_NAME waits until the reader gets a signal, and each such
// read adds a line to the file NOTES as it begins. Every other read is the
// file's own. It runs until SIGTERM, which unmounts it.
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const char* source;
const char* hanging;
const char* notes;

void source_path(char* full, const char* path) { snprintf(full, PATH_MAX, "%s%s", source, path); }

int fs_getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
  static_cast<void>(fi);
  char full[PATH_MAX];
  source_path(full, path);
  return lstat(full, st) == 0 ? 0 : -errno;
}

int fs_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
               struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  static_cast<void>(offset), static_cast<void>(fi), static_cast<void>(flags);
  char full[PATH_MAX];
  source_path(full, path);
  DIR* dir = opendir(full);
  if (dir == nullptr) return -errno;
  for (struct dirent* entry; (entry = readdir(dir)) != nullptr;)
    fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  closedir(dir);
  return 0;
}

int fs_open(const char* path, struct fuse_file_info* fi) {
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  char full[PATH_MAX];
  source_path(full, path);
  const int fd = open(full, O_RDONLY);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  fi->direct_io = 1; /* every read is a request of its own, made in the reader's read() */
  return 0;
}

int fs_read(const char* path, char* bytes, size_t size, off_t offset, struct fuse_file_info* fi) {
  if (strcmp(path + 1, hanging) == 0) {
    if (FILE* file = fopen(notes, "a")) {
      fputs("a read that hangs\n", file);
      fclose(file);
    }
    // Until the reader's signal, or the end of the file system, which
    // answers no interrupt any more.
    fuse_session* const session = fuse_get_session(fuse_get_context()->fuse);
    while (!fuse_interrupted() && !fuse_session_exited(session)) usleep(10000);
    return -EINTR;
  }
  const ssize_t got = pread(static_cast<int>(fi->fh), bytes, size, offset);
  return got >= 0 ? static_cast<int>(got) : -errno;
}

int fs_release(const char* path, struct fuse_file_info* fi) {
  static_cast<void>(path);
  close(static_cast<int>(fi->fh));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s SOURCE HANGING_NAME NOTES MOUNTPOINT [FUSE OPTIONS]\n", argv[0]);
    return 2;
  }
  source = argv[1];
  hanging = argv[2];
  notes = argv[3];
  fuse_operations operations{};
  operations.getattr = fs_getattr;
  operations.readdir = fs_readdir;
  operations.open = fs_open;
  operations.read = fs_read;
  operations.release = fs_release;
  char foreground[] = "-f";
  char* fuse_argv[16] = {argv[0], foreground, argv[4]};
  int fuse_argc = 3;
  for (int i = 5; i < argc && fuse_argc < 15; ++i) fuse_argv[fuse_argc++] = argv[i];
  return fuse_main(fuse_argc, fuse_argv, &operations, nullptr);
}
