// The identity data record: what the library reads from one document, laid
// out byte for byte as the host reads it through IDGetData.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "documents/ansi_string.h"

class TIdDocument;

// The 49 string slots in record order: X(slot, name).
#define QUORVIN_ID_DATA_SLOTS(X)                                                  \
    X(0, TipoDoc) X(1, GivenNames) X(2, CardField01) X(3, CardField03)           \
    X(4, Provincia) X(5, CardField05) X(6, DOB) X(7, Expires) X(8, Issue)        \
    X(9, ID) X(10, CardField10) X(11, CardField11) X(12, DocNumber)              \
    X(13, CardField13) X(14, CardField14) X(15, Address) X(16, CardField15)      \
    X(17, Sexo) X(18, CardField17) X(19, CardField18) X(20, CardField19)         \
    X(21, CardField20) X(22, CardField21) X(23, CardField22) X(24, CardField23)  \
    X(25, NacioEnLocalidad) X(26, HijoDe) X(27, CardField26) X(28, CardField27)  \
    X(29, CardField28) X(30, FirstName) X(31, MiddleName) X(32, Apellido1)       \
    X(33, Apellido2) X(34, HijoDe1) X(35, HijoDe2) X(36, City)                   \
    X(37, CardField34) X(38, CardField35) X(39, CardField40) X(40, Spare1)       \
    X(41, Spare2) X(42, MrzLine1) X(43, MrzLine2) X(44, MrzLine3)                \
    X(45, CardField41) X(46, CountryCode) X(47, Side) X(48, CountryCode2)

struct TIdData {
    // Ids -1, every slot empty.
    TIdData() = default;
    TIdData(const TIdData&) = delete;
    TIdData& operator=(const TIdData&) = delete;

    // Copies the ids and every slot; the strings are shared, not copied.
    void Assign(const TIdData& other);
    // A new record equal to `source` or to the document's record; the caller
    // owns it.
    static TIdData* Clone(const TIdData& source);
    static TIdData* Clone(const TIdDocument& document);

    std::int16_t StateId = -1;
    std::int16_t CountryId = -1;
    std::int16_t RegionId = -1;
    std::uint8_t Reserved[2] = {};

#define QUORVIN_DECLARE_SLOT(slot, name) AnsiString name;
    QUORVIN_ID_DATA_SLOTS(QUORVIN_DECLARE_SLOT)
#undef QUORVIN_DECLARE_SLOT
};

static_assert(std::is_standard_layout_v<TIdData>, "read in place by the host");
static_assert(sizeof(TIdData) == 204, "the host's record is 204 bytes");
static_assert(offsetof(TIdData, StateId) == 0);
static_assert(offsetof(TIdData, CountryId) == 2);
static_assert(offsetof(TIdData, RegionId) == 4);
#define QUORVIN_CHECK_SLOT(slot, name) \
    static_assert(offsetof(TIdData, name) == 8 + 4 * (slot), "slot " #slot ": " #name);
QUORVIN_ID_DATA_SLOTS(QUORVIN_CHECK_SLOT)
#undef QUORVIN_CHECK_SLOT
