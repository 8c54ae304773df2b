#include "tests/store/FaultyVfs.h"

#include <mutex>
#include <stdexcept>

namespace eng::testing_files {
namespace {

// One faulty VFS at a time, so its state is plain globals the C callbacks can reach.
struct Faults {
  sqlite3_vfs* real = nullptr;
  FaultyVfs::Op op = FaultyVfs::Op::Write;
  bool armed = false;
  int countdown = 0;  // calls left before the first failure
  int code = SQLITE_OK;
  int failures = 0;
};
Faults gFaults;
// The store's writer thread calls the VFS while the test arms and reads it.
std::mutex gFaultsMutex;

// Our file header followed by the real VFS's own file.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

// The error this call of `op` fails with, or 0; read under the lock, as the store's writer
// thread calls in while a test changes the faults.
int Fails(FaultyVfs::Op op) {
  std::lock_guard lock(gFaultsMutex);
  if (!gFaults.armed || gFaults.op != op) return 0;
  if (gFaults.countdown > 1) {
    --gFaults.countdown;
    return 0;
  }
  gFaults.countdown = 0;
  ++gFaults.failures;
  return gFaults.code;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (const int code = Fails(FaultyVfs::Op::Write)) return code;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (const int code = Fails(FaultyVfs::Op::Sync)) return code;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = gFaults.real->xOpen(gFaults.real, name, file->real, flags, outFlags);
  // SQLite closes a file whose methods are set even when the open failed.
  if (file->real->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

FaultyVfs::FaultyVfs() {
  gFaults = Faults{};
  gFaults.real = sqlite3_vfs_find("unix");
  if (!gFaults.real) throw std::runtime_error("no unix VFS in this SQLite");
  // The unix VFS's other calls ignore the VFS they are called through, so they are taken as
  // they are; only opening a file is wrapped.
  vfs_ = *gFaults.real;
  vfs_.pNext = nullptr;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + gFaults.real->szOsFile;
  vfs_.zName = "tapdrive-faulty";
  vfs_.xOpen = Open;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
}

void FaultyVfs::FailFrom(Op op, int nth, int code) {
  std::lock_guard lock(gFaultsMutex);
  gFaults.armed = true;
  gFaults.op = op;
  gFaults.countdown = nth;
  gFaults.code = code;
}

void FaultyVfs::Heal() {
  std::lock_guard lock(gFaultsMutex);
  gFaults.armed = false;
}

int FaultyVfs::failures() const {
  std::lock_guard lock(gFaultsMutex);
  return gFaults.failures;
}

}  // namespace eng::testing_files
