/*
 * Reads the remote client's name from where the platform keeps it, behind one interface:
 * doSistema() returns the one reader compiled in for this system, and the caller owns it.
 */
#include "shell/NomeClienteTerminal.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN

class NomeClienteRegistro : public NomeClienteTerminal {
public:
    std::optional<QString> nome() const override
    {
        HKEY chave = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Volatile Environment", 0, KEY_READ, &chave) != ERROR_SUCCESS)
            return std::nullopt;
        QString valor;
        DWORD tipo = 0;
        DWORD tamanho = 0;
        // The first query fetches only type and size in bytes. A missing or non-text value leaves
        // the name empty, not nullopt.
        if (RegQueryValueExW(chave, L"CLIENTNAME", nullptr, &tipo, nullptr, &tamanho) == ERROR_SUCCESS
            && (tipo == REG_SZ || tipo == REG_EXPAND_SZ) && tamanho > 0) {
            // Registry text may lack its terminator, so one extra character guarantees it: "ABC"
            // stored with terminator is 8 bytes, giving 5 characters.
            std::wstring texto(tamanho / sizeof(wchar_t) + 1, L'\0');
            if (RegQueryValueExW(chave, L"CLIENTNAME", nullptr, nullptr, reinterpret_cast<LPBYTE>(texto.data()),
                                 &tamanho)
                == ERROR_SUCCESS)
                valor = QString::fromWCharArray(texto.c_str());
        }
        RegCloseKey(chave);
        return valor;
    }
};

#else

class NomeClienteAmbiente : public NomeClienteTerminal {
public:
    std::optional<QString> nome() const override { return qEnvironmentVariable("CLIENTNAME"); }
};

#endif

} // namespace

std::unique_ptr<NomeClienteTerminal> NomeClienteTerminal::doSistema()
{
#ifdef Q_OS_WIN
    return std::make_unique<NomeClienteRegistro>();
#else
    return std::make_unique<NomeClienteAmbiente>();
#endif
}
