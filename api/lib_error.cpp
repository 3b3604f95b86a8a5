#include "api/lib_error.h"

#include <windows.h>

#include "api/application.h"
#include "api/text.h"

namespace {

struct Message {
    short code;
    const char* text;  // Windows-1252
};

constexpr Message kScanMessages[] = {
    {-1, "El scanner no es válido"},
    {-2, "Fallo general en el scanner"},
    {-3, "Proceso cancelado por el usuario"},
    {-4, "El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación"},
    {-5, "Error de hardware"},
    {-6, "Error de alimentación de papel"},
    {-7, "Se ha cancelado el proceso de escaneado"},
    {-8, "No hay ningún documento en la bandeja"},
    {-9, "Atasco de papel"},
    {-10, "Error E/S en sistema de ficheros"},
    {-11, "El puerto de la impresora está siendo utilizado"},
    {-12, "No hay memoria suficiente para crear imagen temporal"},
    {-13, "La librería ya ha sido cargada"},
    {-14, "El driver del scanner no está debidamente instalado\r\rPor favor instale el driver y reinicie la aplicación"},
    {-15, "El scanner está ocupado"},
    {-16, "Error en conversión de imagen"},
    {-18, "Librería no inicializada"},
    {-19, "La librería está siendo usada por otra aplicación"},
    {-100, "Error abriendo fichero"},
    {-101, "Ángulo de giro incorrecto para la imagen 0"},
    {-102, "Ángulo de giro incorrecto para la imagen 1"},
    {-103, "Destino incorrecto"},
    {-104, "Error almacenando en fichero"},
    {-105, "Error copiando al portapapeles"},
    {-106, "Error abriendo fichero 1"},
    {-107, "Error abriendo fichero 2"},
    {-108, "Parámetro incorrecto en tipo de combinación"},
    {-109, "Parámetro incorrecto"},
    {-130, "Tipo de color incorrecto"},
    {-131, "Resolución incorrecta"},
    {-132, "Imagen interna errónea"},
    {-133, "Error en volcado de imagen"},
};

constexpr Message kIdMessages[] = {
    {-2, "Estado no soportado"},
    {-3, "Parámetro incorrecto"},
    {-4, "El país pasado como parámetro no existe"},
    {-5, "Error abriendo fichero"},
    {-6, "Fichero de destino incorrecto"},
    {-7, "Característica no soportada"},
    {-8, "País no inicializado"},
    {-9, "No hay más países"},
    {-10, "Estado no inicializado"},
    {-11, "No hay más estados"},
    {-12, "No se puede eliminar la imagen destino"},
    {-13, "No se puede copiar en el fichero de destino"},
    {-14, "No se ha encontrado la imagen de la cara o firma"},
    {-15, "Estado no reconocido"},
    {-16, "No se ha encontrado el archivo de plantillas USA"},
    {-17, "Fichero de plantillas erróneo"},
    {-18, "Región no inicializada"},
    {-19, "Autodetección no soportada"},
    {-40, "Parámetro incorrecto"},
    {-41, "No se puede eliminar la imagen destino"},
    {-42, "No se puede copiar en el fichero de destino"},
    {-43, "No se ha encontrado la imagen de la cara"},
    {-132, "Imagen interna errónea"},
};

template <size_t N>
std::string Compose(const Message (&table)[N], short code) {
    std::string text = "ERROR " + std::to_string(code) + ": ";
    for (const Message& message : table)
        if (message.code == code) return text + message.text;
    return text;
}

constexpr unsigned kWindows1252 = 1252;

}  // namespace

std::string TLibError::GetScanErrorText(short code) { return Compose(kScanMessages, code); }

std::string TLibError::GetIdErrorText(short code) { return Compose(kIdMessages, code); }

void TLibError::ShowScanError(short code) const { Show(GetScanErrorText(code)); }

void TLibError::ShowIdError(short code) const { Show(GetIdErrorText(code)); }

bool TLibError::ScanSucceeded(short code, short success) const {
    if (code == success) return true;
    ShowScanError(code);
    return false;
}

bool TLibError::IdSucceeded(short code, short success) const {
    if (code == success) return true;
    ShowIdError(code);
    return false;
}

void TLibError::Show(const std::string& text) const {
    void* owner = Owner ? Owner : GetActiveWindow();
    Application::ShowMessage(owner, AnsiToWide(text, kWindows1252), MB_ICONERROR | MB_OK);
}
