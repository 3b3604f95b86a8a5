// The two message tables and the message box they are shown in.
#include <windows.h>

#include <gtest/gtest.h>

#include "api/application.h"
#include "api/lib_error.h"
#include "tests/support/message_boxes.h"
#include "tests/support/thread.h"

namespace {

struct Row {
    short code;
    const char* text;
};

// Every code of both tables with its exact text (Windows-1252 literals).
const Row kScanRows[] = {
    /* 0 */ {-1, "ERROR -1: El scanner no es válido"},
    /* 1 */ {-2, "ERROR -2: Fallo general en el scanner"},
    /* 2 */ {-3, "ERROR -3: Proceso cancelado por el usuario"},
    /* 3 */ {-4, "ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
    /* 4 */ {-5, "ERROR -5: Error de hardware"},
    /* 5 */ {-6, "ERROR -6: Error de alimentación de papel"},
    /* 6 */ {-7, "ERROR -7: Se ha cancelado el proceso de escaneado"},
    /* 7 */ {-8, "ERROR -8: No hay ningún documento en la bandeja"},
    /* 8 */ {-9, "ERROR -9: Atasco de papel"},
    /* 9 */ {-10, "ERROR -10: Error E/S en sistema de ficheros"},
    /* 10 */ {-11, "ERROR -11: El puerto de la impresora está siendo utilizado"},
    /* 11 */ {-12, "ERROR -12: No hay memoria suficiente para crear imagen temporal"},
    /* 12 */ {-13, "ERROR -13: La librería ya ha sido cargada"},
    /* 13 */ {-14, "ERROR -14: El driver del scanner no está debidamente instalado\r\rPor favor instale el driver y reinicie la aplicación"},
    /* 14 */ {-15, "ERROR -15: El scanner está ocupado"},
    /* 15 */ {-16, "ERROR -16: Error en conversión de imagen"},
    /* 16 */ {-17, "ERROR -17: "},
    /* 17 */ {-18, "ERROR -18: Librería no inicializada"},
    /* 18 */ {-19, "ERROR -19: La librería está siendo usada por otra aplicación"},
    /* 19 */ {-100, "ERROR -100: Error abriendo fichero"},
    /* 20 */ {-101, "ERROR -101: Ángulo de giro incorrecto para la imagen 0"},
    /* 21 */ {-102, "ERROR -102: Ángulo de giro incorrecto para la imagen 1"},
    /* 22 */ {-103, "ERROR -103: Destino incorrecto"},
    /* 23 */ {-104, "ERROR -104: Error almacenando en fichero"},
    /* 24 */ {-105, "ERROR -105: Error copiando al portapapeles"},
    /* 25 */ {-106, "ERROR -106: Error abriendo fichero 1"},
    /* 26 */ {-107, "ERROR -107: Error abriendo fichero 2"},
    /* 27 */ {-108, "ERROR -108: Parámetro incorrecto en tipo de combinación"},
    /* 28 */ {-109, "ERROR -109: Parámetro incorrecto"},
    /* 29 */ {-130, "ERROR -130: Tipo de color incorrecto"},
    /* 30 */ {-131, "ERROR -131: Resolución incorrecta"},
    /* 31 */ {-132, "ERROR -132: Imagen interna errónea"},
    /* 32 */ {-133, "ERROR -133: Error en volcado de imagen"},
    /* 33 */ {1, "ERROR 1: "},
    /* 34 */ {0, "ERROR 0: "},
};

const Row kIdRows[] = {
    /* 0 */ {-1, "ERROR -1: "},
    /* 1 */ {-2, "ERROR -2: Estado no soportado"},
    /* 2 */ {-3, "ERROR -3: Parámetro incorrecto"},
    /* 3 */ {-4, "ERROR -4: El país pasado como parámetro no existe"},
    /* 4 */ {-5, "ERROR -5: Error abriendo fichero"},
    /* 5 */ {-6, "ERROR -6: Fichero de destino incorrecto"},
    /* 6 */ {-7, "ERROR -7: Característica no soportada"},
    /* 7 */ {-8, "ERROR -8: País no inicializado"},
    /* 8 */ {-9, "ERROR -9: No hay más países"},
    /* 9 */ {-10, "ERROR -10: Estado no inicializado"},
    /* 10 */ {-11, "ERROR -11: No hay más estados"},
    /* 11 */ {-12, "ERROR -12: No se puede eliminar la imagen destino"},
    /* 12 */ {-13, "ERROR -13: No se puede copiar en el fichero de destino"},
    /* 13 */ {-14, "ERROR -14: No se ha encontrado la imagen de la cara o firma"},
    /* 14 */ {-15, "ERROR -15: Estado no reconocido"},
    /* 15 */ {-16, "ERROR -16: No se ha encontrado el archivo de plantillas USA"},
    /* 16 */ {-17, "ERROR -17: Fichero de plantillas erróneo"},
    /* 17 */ {-18, "ERROR -18: Región no inicializada"},
    /* 18 */ {-19, "ERROR -19: Autodetección no soportada"},
    /* 19 */ {-40, "ERROR -40: Parámetro incorrecto"},
    /* 20 */ {-41, "ERROR -41: No se puede eliminar la imagen destino"},
    /* 21 */ {-42, "ERROR -42: No se puede copiar en el fichero de destino"},
    /* 22 */ {-43, "ERROR -43: No se ha encontrado la imagen de la cara"},
    /* 23 */ {-132, "ERROR -132: Imagen interna errónea"},
    /* 24 */ {7, "ERROR 7: "},
};

}  // namespace

TEST(LibError, ScannerAndImageTable) {
    for (size_t i = 0; i < std::size(kScanRows); ++i)
        EXPECT_EQ(TLibError::GetScanErrorText(kScanRows[i].code), kScanRows[i].text) << "row " << i;
}

TEST(LibError, RecognitionTable) {
    for (size_t i = 0; i < std::size(kIdRows); ++i)
        EXPECT_EQ(TLibError::GetIdErrorText(kIdRows[i].code), kIdRows[i].text) << "row " << i;
}

TEST(LibError, ShowsAnErrorBoxCaptionedWithTheTitleAndOwnedByOwner) {
    Application::SetTitle(L"Quorvin");
    HWND window = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, nullptr, nullptr);
    MessageBoxWatcher boxes;
    TLibError errors;
    errors.Owner = window;
    errors.ShowScanError(-9);
    errors.ShowIdError(-2);
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, L"Quorvin");
    EXPECT_EQ(seen[0].text, L"ERROR -9: Atasco de papel");
    EXPECT_EQ(seen[0].icon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(seen[0].owner, window);
    EXPECT_EQ(seen[1].text, L"ERROR -2: Estado no soportado");
    DestroyWindow(window);
}

TEST(LibError, BoxFromAThreadWithoutWindowsHasNoOwner) {
    MessageBoxWatcher boxes;
    TLibError errors;
    Thread([&] { errors.ShowScanError(-8); }).join();
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, nullptr);
    EXPECT_EQ(seen[0].text, L"ERROR -8: No hay ningún documento en la bandeja");
}
