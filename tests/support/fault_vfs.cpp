/*
 * Wraps SQLite's default file layer in one that counts reads, writes, syncs and truncates and
 * answers the planned ones with an error. SQLite gets handles whose method table points here; each
 * holds the system layer's own handle, to which calls are forwarded, syncs excepted. Install must
 * run before the connections under test are opened, since a connection keeps the layer it was
 * opened with. Plan, counts and method tables share one process-wide state, so one plan holds for
 * all connections through the layer.
 */
#include "support/fault_vfs.h"

#include <array>
#include <cstring>

namespace faultvfs {

namespace {

// The handle SQLite allocates for each open file. The system layer's handle lives in a block of
// its own, made by Open and freed by Close.
struct FaultFile {
    sqlite3_file base;  // must come first: SQLite sees this struct as its file
    sqlite3_file* real;
    bool wal;
    bool main;
};

struct LayerState {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};
    bool armed = false;
    Plan plan;
    int injected = 0;
    std::array<int, 4> calls{};
};

// SQLite keeps pointers to vfs and methods, so the state is a static that never moves.
LayerState& Layer()
{
    static LayerState state;
    return state;
}

sqlite3_file* Real(sqlite3_file* f)
{
    return reinterpret_cast<FaultFile*>(f)->real;
}

// True when this call is the one (or one of those) that must fail.
bool Fails(sqlite3_file* f, Op op)
{
    LayerState& l = Layer();
    const auto* ff = reinterpret_cast<FaultFile*>(f);
    if (l.armed && ((l.plan.walOnly && !ff->wal) || (l.plan.mainOnly && !ff->main)))
        return false;
    // Counted after the filter, armed or not: with walOnly a write to the database file neither
    // fails nor uses up a pass. seen is the count before this call, so with pass = 2 the first two
    // calls go through and the third fails; without sticky the fourth succeeds again.
    const int seen = l.calls[static_cast<size_t>(op)]++;
    if (!l.armed || l.plan.op != op || seen < l.plan.pass)
        return false;
    if (!l.plan.sticky && seen > l.plan.pass)
        return false;
    ++l.injected;
    return true;
}

int Close(sqlite3_file* f)
{
    sqlite3_file* real = Real(f);
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}

int Read(sqlite3_file* f, void* buf, int amt, sqlite3_int64 offset)
{
    if (Fails(f, Op::Read))
        return Layer().plan.rc;
    return Real(f)->pMethods->xRead(Real(f), buf, amt, offset);
}

int Write(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 offset)
{
    if (Fails(f, Op::Write)) {
        // A torn write of 4096 bytes puts 2048 down at the same offset and still answers the
        // error; the result of the half write is ignored. A single byte has no half to write.
        if (Layer().plan.torn && amt > 1)
            Real(f)->pMethods->xWrite(Real(f), buf, amt / 2, offset);
        return Layer().plan.rc;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, amt, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (Fails(f, Op::Truncate))
        return Layer().plan.rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}

// What these tests kill is the process, never the machine: a sync need not wait for the
// disk, which keeps the many runs of a fault sweep fast.
int Sync(sqlite3_file* f, int)
{
    if (Fails(f, Op::Sync))
        return Layer().plan.rc;
    return SQLITE_OK;
}

// From here to ShmUnmap calls go straight on: they are neither counted nor made to fail.
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory mapping: every page must come through xRead, so read faults reach SQLite.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    // SQLITE_OK with a null pointer makes SQLite fall back to xRead; an error code here would fail
    // the read instead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*)
{
    return SQLITE_OK;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    LayerState& l = Layer();
    auto* ff = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose only when pMethods is set, so it stays null until the open has
    // succeeded, and the path after a failed xOpen frees the inner handle itself.
    ff->base.pMethods = nullptr;
    ff->real = static_cast<sqlite3_file*>(sqlite3_malloc(l.real->szOsFile));
    if (ff->real == nullptr)
        return SQLITE_NOMEM;
    std::memset(ff->real, 0, static_cast<size_t>(l.real->szOsFile));
    const int rc = l.real->xOpen(l.real, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(ff->real);
        ff->real = nullptr;
        return rc;
    }
    ff->wal = (flags & SQLITE_OPEN_WAL) != 0;
    ff->main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    ff->base.pMethods = &l.methods;
    return SQLITE_OK;
}

// The system layer gets its own struct, not the one SQLite passed, because a layer may keep
// private data there. The same goes for the functions below.
int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    return Layer().real->xDelete(Layer().real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return Layer().real->xAccess(Layer().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return Layer().real->xFullPathname(Layer().real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name)
{
    return Layer().real->xDlOpen(Layer().real, name);
}
void DlError(sqlite3_vfs*, int n, char* out)
{
    Layer().real->xDlError(Layer().real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* sym))(void)
{
    return Layer().real->xDlSym(Layer().real, handle, sym);
}
void DlClose(sqlite3_vfs*, void* handle)
{
    Layer().real->xDlClose(Layer().real, handle);
}
int Randomness(sqlite3_vfs*, int n, char* out)
{
    return Layer().real->xRandomness(Layer().real, n, out);
}
int Sleep(sqlite3_vfs*, int us)
{
    return Layer().real->xSleep(Layer().real, us);
}
int CurrentTime(sqlite3_vfs*, double* out)
{
    return Layer().real->xCurrentTime(Layer().real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out)
{
    return Layer().real->xGetLastError != nullptr ? Layer().real->xGetLastError(Layer().real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return Layer().real->xCurrentTimeInt64(Layer().real, out);
}

}  // namespace

void Install()
{
    LayerState& l = Layer();
    // A second run would find this layer as the default and take it for the real one, so forwarded
    // calls would recurse without end.
    if (l.real != nullptr)
        return;
    sqlite3_initialize();
    l.real = sqlite3_vfs_find(nullptr);
    sqlite3_io_methods& m = l.methods;
    // Version 3 tells SQLite that the xShm methods, which WAL needs, and the xFetch pair are there
    // to call.
    m.iVersion = 3;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;
    sqlite3_vfs& v = l.vfs;
    v.iVersion = 2;
    v.szOsFile = sizeof(FaultFile);
    v.mxPathname = l.real->mxPathname;
    v.zName = "zym_fault";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
}

// The counts start again at zero, so pass is counted from this call on, whatever ran before.
void Arm(const Plan& plan)
{
    LayerState& l = Layer();
    l.plan = plan;
    l.injected = 0;
    l.calls = {};
    l.armed = true;
}

// Leaves injected as it is, so Injected still answers after an Armed scope has ended, while Calls
// starts again from zero.
void Disarm()
{
    Layer().armed = false;
    Layer().calls = {};
}

int Injected()
{
    return Layer().injected;
}

// After an unarmed run this tells which values of pass can hit: 7 writes seen means 0 to 6.
// Unarmed it counts calls on all files, but under walOnly or mainOnly just those on the matching
// file.
int Calls(Op op)
{
    return Layer().calls[static_cast<size_t>(op)];
}

}  // namespace faultvfs
