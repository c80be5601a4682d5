#include "imagens/ScannerSane.h"

#include <sane/sane.h>

#include <stdexcept>
#include <vector>

namespace {

// sane_init() and sane_exit() around one use of the library.
struct SessaoSane {
    SessaoSane() { ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SessaoSane()
    {
        if (ok)
            sane_exit();
    }
    bool ok = false;
};

[[noreturn]] void falha(const char *onde, SANE_Status s)
{
    throw std::runtime_error(QStringLiteral("Scanner: %1: %2")
                                 .arg(QString::fromLatin1(onde), QString::fromLocal8Bit(sane_strstatus(s)))
                                 .toStdString());
}

// The bytes of one frame as they came, and its parameters.
struct Quadro {
    SANE_Parameters p{};
    std::vector<unsigned char> dados;
};

QImage montaImagem(const std::vector<Quadro> &quadros)
{
    const SANE_Parameters &p = quadros.front().p;
    const int largura = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    const int linhas = p.lines > 0 ? p.lines : int(quadros.front().dados.size() / std::max(bpl, 1));
    if (largura <= 0 || linhas <= 0)
        return {};
    QImage img(largura, linhas, QImage::Format_RGB32);
    auto amostra = [&](const Quadro &q, int y, int x, int canal, int canais) -> int {
        const unsigned char *linha = q.dados.data() + size_t(y) * size_t(q.p.bytes_per_line);
        switch (q.p.depth) {
        case 1: // lineart: a set bit is black
            return (linha[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
        case 16: // native byte order, high byte is enough for a JPEG
            return reinterpret_cast<const quint16 *>(linha)[x * canais + canal] >> 8;
        default:
            return linha[x * canais + canal];
        }
    };
    for (int y = 0; y < linhas; ++y) {
        auto *destino = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < largura; ++x) {
            int r, g, b;
            if (quadros.size() == 3) { // separate red, green and blue frames
                r = amostra(quadros[0], y, x, 0, 1);
                g = amostra(quadros[1], y, x, 0, 1);
                b = amostra(quadros[2], y, x, 0, 1);
            } else if (p.format == SANE_FRAME_RGB) {
                r = amostra(quadros[0], y, x, 0, 3);
                g = amostra(quadros[0], y, x, 1, 3);
                b = amostra(quadros[0], y, x, 2, 3);
            } else {
                r = g = b = amostra(quadros[0], y, x, 0, 1);
            }
            destino[x] = qRgb(r, g, b);
        }
    }
    return img;
}

} // namespace

std::unique_ptr<Scanner> Scanner::cria()
{
    if (fabrica)
        return fabrica();
    return std::make_unique<ScannerSane>();
}

bool ScannerSane::disponivel()
{
    return SessaoSane().ok;
}

QStringList ScannerSane::dispositivos()
{
    SessaoSane sessao;
    QStringList nomes;
    const SANE_Device **lista = nullptr;
    if (!sessao.ok || sane_get_devices(&lista, SANE_FALSE) != SANE_STATUS_GOOD || !lista)
        return nomes;
    for (int i = 0; lista[i]; ++i)
        nomes << QString::fromLocal8Bit(lista[i]->name);
    return nomes;
}

QImage ScannerSane::digitaliza(const QString &dispositivo)
{
    SessaoSane sessao;
    if (!sessao.ok)
        throw std::runtime_error("Scanner: a biblioteca SANE não iniciou.");
    SANE_Handle h = nullptr;
    const QByteArray nome = dispositivo.toLocal8Bit();
    if (SANE_Status s = sane_open(nome.constData(), &h); s != SANE_STATUS_GOOD)
        falha("abrir", s);
    std::vector<Quadro> quadros;
    try {
        for (;;) {
            SANE_Status s = sane_start(h);
            if (s == SANE_STATUS_CANCELLED) {
                sane_close(h);
                return {};
            }
            if (s != SANE_STATUS_GOOD)
                falha("iniciar", s);
            Quadro q;
            if ((s = sane_get_parameters(h, &q.p)) != SANE_STATUS_GOOD)
                falha("parâmetros", s);
            std::vector<unsigned char> bloco(65536);
            for (;;) {
                SANE_Int lidos = 0;
                s = sane_read(h, bloco.data(), SANE_Int(bloco.size()), &lidos);
                if (s == SANE_STATUS_EOF)
                    break;
                if (s == SANE_STATUS_CANCELLED) {
                    sane_cancel(h);
                    sane_close(h);
                    return {};
                }
                if (s != SANE_STATUS_GOOD)
                    falha("ler", s);
                q.dados.insert(q.dados.end(), bloco.begin(), bloco.begin() + lidos);
            }
            const bool ultimo = q.p.last_frame;
            quadros.push_back(std::move(q));
            if (ultimo)
                break;
        }
    } catch (...) {
        sane_cancel(h);
        sane_close(h);
        throw;
    }
    // One page is all this scan wants, whatever the feeder still holds.
    sane_cancel(h);
    sane_close(h);
    return montaImagem(quadros);
}
