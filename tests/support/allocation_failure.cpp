#include "tests/support/allocation_failure.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Malloc = void*(__cdecl*)(std::size_t);
Malloc gMalloc = nullptr;
std::atomic<bool> gArmed{false};
std::atomic<bool> gFailed{false};
std::atomic<long> gBeforeFailure{0};

void* __cdecl FailingMalloc(std::size_t bytes) {
    if (gArmed && gBeforeFailure-- == 0) {
        gArmed = false;
        gFailed = true;
        return nullptr;
    }
    return gMalloc(bytes);
}

// The import address table entry of `function` from msvcrt.dll.
void** ImportSlot(HMODULE module, const char* function) {
    auto base = reinterpret_cast<BYTE*>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
    for (; descriptor->Name; ++descriptor) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), "msvcrt.dll")) continue;
        auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (!lstrcmpA(reinterpret_cast<const char*>(name->Name), function))
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void Write(void** slot, void* value) {
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

AllocationFailure::AllocationFailure(HMODULE module) : slot_(ImportSlot(module, "malloc")) {
    EXPECT_NE(slot_, nullptr) << "the module imports no malloc";
    if (!slot_) return;
    original_ = *slot_;
    gMalloc = reinterpret_cast<Malloc>(original_);
    Write(slot_, reinterpret_cast<void*>(&FailingMalloc));
}

AllocationFailure::~AllocationFailure() {
    Stop();
    if (slot_) Write(slot_, original_);
}

void AllocationFailure::FailNth(std::size_t n) {
    gBeforeFailure = static_cast<long>(n);
    gFailed = false;
    gArmed = true;
}

void AllocationFailure::Stop() { gArmed = false; }

bool AllocationFailure::Failed() const { return gFailed; }
