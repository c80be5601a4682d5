// GLib before Qt: its headers use names that Qt's keywords turn into macros.
#include <fprint.h>

#include "core/LeitorDigitalFprint.h"

namespace {

// Takes over the error and frees it, so the caller must not use it afterwards. A null error gives
// a general text.
QString textoErro(GError *e)
{
    const QString texto = e ? QString::fromUtf8(e->message) : QStringLiteral("erro desconhecido do leitor");
    if (e)
        g_error_free(e);
    return texto;
}

} // namespace

std::unique_ptr<LeitorDigitalFprint> LeitorDigitalFprint::primeiro()
{
    FpContext *contexto = fp_context_new();
    // The array belongs to the context and is not freed here.
    GPtrArray *dispositivos = fp_context_get_devices(contexto);
    if (!dispositivos || dispositivos->len == 0) {
        g_object_unref(contexto);
        return nullptr;
    }
    // The device needs a reference of its own, which the destructor gives back; the new object
    // takes over both pointers.
    auto *dispositivo = static_cast<FpDevice *>(g_object_ref(g_ptr_array_index(dispositivos, 0)));
    return std::unique_ptr<LeitorDigitalFprint>(new LeitorDigitalFprint(contexto, dispositivo));
}

LeitorDigitalFprint::LeitorDigitalFprint(_FpContext *contexto, _FpDevice *dispositivo)
    : m_contexto(contexto), m_dispositivo(dispositivo)
{
}

LeitorDigitalFprint::~LeitorDigitalFprint()
{
    // The device has to be closed while its reference is still held; the context goes last.
    fecha();
    g_object_unref(m_dispositivo);
    g_object_unref(m_contexto);
}

bool LeitorDigitalFprint::abre()
{
    // libfprint treats opening an open device as an error, so that case is answered here.
    if (fp_device_is_open(m_dispositivo))
        return true;
    GError *e = nullptr;
    if (!fp_device_open_sync(m_dispositivo, nullptr, &e)) {
        m_erro = textoErro(e);
        return false;
    }
    return true;
}

bool LeitorDigitalFprint::fecha()
{
    if (!fp_device_is_open(m_dispositivo))
        return true;
    GError *e = nullptr;
    if (!fp_device_close_sync(m_dispositivo, nullptr, &e)) {
        m_erro = textoErro(e);
        return false;
    }
    return true;
}

LeitorDigital::Cadastro LeitorDigitalFprint::cadastra()
{
    GError *e = nullptr;
    // The new print is only a blank form for the enrolment, which takes over its floating
    // reference. The finished print comes back as a separate reference, released at the end.
    FpPrint *print = fp_device_enroll_sync(m_dispositivo, fp_print_new(m_dispositivo), nullptr, nullptr, nullptr, &e);
    if (!print) {
        m_erro = textoErro(e);
        return {};
    }
    guchar *dados = nullptr;
    gsize tamanho = 0;
    Cadastro c;
    if (fp_print_serialize(print, &dados, &tamanho, &e)) {
        // QByteArray copies the bytes, so libfprint's buffer can be freed straight after. If
        // serializing fails, modelo stays empty, which tells the caller that enrolment failed.
        c.modelo = QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
        c.dedo = int(fp_print_get_finger(print));
        g_free(dados);
    } else {
        m_erro = textoErro(e);
    }
    g_object_unref(print);
    return c;
}

LeitorDigital::Identificacao LeitorDigitalFprint::identifica(const std::vector<QByteArray> &modelos)
{
    if (!fp_device_has_feature(m_dispositivo, FP_DEVICE_FEATURE_IDENTIFY)) {
        m_erro = QStringLiteral("O leitor biométrico não faz identificação");
        return {};
    }
    // Templates the library cannot read (another reader's) are left out of the gallery.
    GPtrArray *galeria = g_ptr_array_new_with_free_func(g_object_unref);
    // Maps gallery positions back to positions in modelos. If the second of three templates cannot
    // be read, this holds 0 and 2, and a match on gallery entry 1 gives indice 2.
    std::vector<int> posicoes;
    for (size_t i = 0; i < modelos.size(); ++i) {
        FpPrint *p = fp_print_deserialize(reinterpret_cast<const guchar *>(modelos[i].constData()),
                                          gsize(modelos[i].size()), nullptr);
        if (p) {
            g_ptr_array_add(galeria, p);
            posicoes.push_back(int(i));
        }
    }
    Identificacao r;
    // With nothing to compare, the answer is "no match" at once and the device is not asked for a
    // finger.
    if (galeria->len == 0) {
        g_ptr_array_unref(galeria);
        r.leu = true;
        return r;
    }

    FpPrint *encontrado = nullptr;
    GError *e = nullptr;
    const bool ok =
        fp_device_identify_sync(m_dispositivo, galeria, nullptr, nullptr, nullptr, &encontrado, nullptr, &e);
    // Success covers a finger that matches nothing: encontrado is then null, the loop does not run
    // and indice stays -1.
    if (ok) {
        r.leu = true;
        for (guint i = 0; encontrado && i < galeria->len; ++i) {
            auto *p = static_cast<FpPrint *>(g_ptr_array_index(galeria, i));
            // The match may be a different object with the same contents, so comparing pointers is
            // not enough.
            if (p == encontrado || fp_print_equal(p, encontrado)) {
                r.indice = posicoes[i];
                break;
            }
        }
    } else if (g_error_matches(e, FP_DEVICE_ERROR, FP_DEVICE_ERROR_DATA_NOT_FOUND)) {
        // Readers that keep prints on the chip answer so for a finger they do not know.
        r.leu = true;
        g_error_free(e);
    } else {
        // leu stays false, which sets a failed reading apart from an unknown finger.
        m_erro = textoErro(e);
    }
    // The match carries its own reference, apart from the one the gallery holds and drops next.
    if (encontrado)
        g_object_unref(encontrado);
    g_ptr_array_unref(galeria);
    return r;
}
