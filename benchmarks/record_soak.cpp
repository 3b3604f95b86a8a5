// The record a host reads, dropped 10,000 times, through the library's own
// record code: each record is the copy the scan window hands the host (a
// card's fifteen strings, cloned into a host record), read by a host that
// keeps nothing, one string a record, or the whole record, as a Delphi or
// Free Pascal host's string code keeps them (by the reference count).
// After the last record the host lets go of what it kept and one more
// record is dropped. Printed for each host: the process heap's blocks and
// bytes at the start, after 1,000, 5,000 and 10,000 records and after the
// host let go, and their growth from the start; the host that keeps
// nothing is the same run's baseline.
//   bench_record_soak.exe [records] [runs]   (10000 and 3 by default)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/bench_support.h"
#include "documents/host_record.h"
#include "documents/id_data.h"

namespace {

constexpr const char* kBenchmark = "record_soak";

struct HeapUse {
    long long blocks = 0, bytes = 0;
};

HeapUse ProcessHeapUse() {
    HeapUse use;
    HANDLE heap = GetProcessHeap();
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            ++use.blocks;
            use.bytes += entry.cbData;
        }
    HeapUnlock(heap);
    return use;
}

// What a recognition leaves in a card's record.
std::unique_ptr<TIdData> Card(int number) {
    auto card = std::make_unique<TIdData>();
    const std::string n = std::to_string(number);
    card->TipoDoc = "D";
    card->GivenNames = "JUAN CARLOS " + n;
    card->FirstName = "JUAN CARLOS " + n;
    card->Apellido1 = "GARC\xCD" "A";
    card->Apellido2 = "L\xD3PEZ";
    card->DOB = "14/03/1985";
    card->Expires = "01/01/2030";
    card->Issue = "01/01/2020";
    card->ID = "BAZ" + n;
    card->DocNumber = "BAZ" + n;
    card->Sexo = "M";
    card->Address = "CALLE MAYOR " + n;
    card->CountryCode = "ESP";
    card->Side = "Front";
    card->CountryCode2 = "ESP";
    return card;
}

enum class Keeps { kNothing, kOneString, kWholeRecord };

const char* Name(Keeps keeps) {
    switch (keeps) {
    case Keeps::kNothing: return "keeps nothing";
    case Keeps::kOneString: return "keeps one string a record";
    case Keeps::kWholeRecord: return "keeps every record whole";
    }
    return "";
}

// A host string's copy and release of a record string.
const char* Copy(const char* chars) {
    if (chars) InterlockedIncrement(reinterpret_cast<LONG*>(const_cast<char*>(chars) - 8));
    return chars;
}
bool Release(const char* chars) {
    return chars && InterlockedDecrement(reinterpret_cast<LONG*>(const_cast<char*>(chars) - 8)) == 0;
}

struct Run {
    std::vector<HeapUse> samples;  // start, 1,000, 5,000, last, after letting go
    int freedByHost = 0;           // blocks the host's memory manager would have freed
};

Run Soak(Keeps keeps, int records) {
    Run run;
    std::vector<const char*> kept;
    run.samples.push_back(ProcessHeapUse());
    {
        std::unique_ptr<THostRecord> current;
        for (int i = 1; i <= records; ++i) {
            // The next session drops the record before, then hands a new one.
            current.reset();
            std::unique_ptr<TIdData> document = Card(i);
            current = std::make_unique<THostRecord>(std::unique_ptr<TIdData>(TIdData::Clone(*document)));
            document.reset();
            TIdData& data = *current->HandOut();
            if (keeps == Keeps::kOneString) kept.push_back(Copy(data.FirstName.data()));
            if (keeps == Keeps::kWholeRecord)
                for (const AnsiString* slot = &data.TipoDoc; slot <= &data.CountryCode2; ++slot)
                    if (slot->data()) kept.push_back(Copy(slot->data()));
            if (i == 1000 || i == 5000) run.samples.push_back(ProcessHeapUse());
        }
        run.samples.push_back(ProcessHeapUse());
        for (const char* chars : kept) run.freedByHost += Release(chars);
        kept.clear();
        kept.shrink_to_fit();
        current.reset();
    }
    run.samples.push_back(ProcessHeapUse());
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (records < 5000 || runs < 1) {
        std::fprintf(stderr, "usage: bench_record_soak.exe [records, at least 5000] [runs]\n");
        return 2;
    }
    const Keeps hosts[] = {Keeps::kNothing, Keeps::kOneString, Keeps::kWholeRecord};
    const char* const moments[] = {"start", "1,000 records", "5,000 records", "last record",
                                   "after letting go"};
    Soak(Keeps::kWholeRecord, 100);  // the heap's own first growth
    for (int r = 1; r <= runs; ++r) {
        for (Keeps keeps : hosts) {
            const double start = NowMs();
            const Run run = Soak(keeps, records);
            const double ms = NowMs() - start;
            std::printf("%s, run %d, host %s:\n", kBenchmark, r, Name(keeps));
            for (size_t i = 0; i < run.samples.size(); ++i)
                std::printf("  %-17s %8lld blocks %10lld bytes   growth %+8lld blocks %+10lld bytes\n",
                            moments[i], run.samples[i].blocks, run.samples[i].bytes,
                            run.samples[i].blocks - run.samples[0].blocks,
                            run.samples[i].bytes - run.samples[0].bytes);
            const std::string host = std::string(Name(keeps)) + ", run " + std::to_string(r);
            Report(kBenchmark, host + ", growth at the last record",
                   double(run.samples[3].bytes - run.samples[0].bytes) / 1024.0, "KB");
            Report(kBenchmark, host + ", growth after letting go",
                   double(run.samples[4].bytes - run.samples[0].bytes) / 1024.0, "KB");
            Report(kBenchmark, host + ", blocks left after letting go",
                   double(run.samples[4].blocks - run.samples[0].blocks), "blocks");
            Report(kBenchmark, host + ", blocks the host would have freed", run.freedByHost, "blocks");
            Report(kBenchmark, host + ", time per record", ms * 1000.0 / records, "us");
            std::fflush(stdout);
        }
    }
    return 0;
}
