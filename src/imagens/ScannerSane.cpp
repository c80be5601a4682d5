/*
 * Reads what a SANE device offers and scans one page from it into a QImage. Each public call of
 * ScannerSane runs inside its own SessaoSane, and device options are reached by name through opcao
 * and ajustavel, which the reading and setting helpers share. A scan opens the device, applies the
 * settings with aplica, collects frames as Quadro values until the device marks the last one,
 * closes the handle and lets montaImagem build the picture. The handle must be closed before the
 * session ends.
 */
#include "imagens/ScannerSane.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// sane_init() and sane_exit() around one use of the library.
struct SessaoSane {
    // A failed start is kept in ok and not thrown, so that disponivel() can answer false and the
    // other calls choose their own reaction.
    SessaoSane() { ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SessaoSane()
    {
        if (ok)
            sane_exit();
    }
    bool ok = false;
};

// Joins the failed step and SANE's own status text, as in "Scanner: abrir: " followed by the
// reason. It does not return, so callers need no code after it.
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

// Builds an RGB32 picture from one frame, or from three that each hold one colour. quadros must
// not be empty, and the first frame gives the size for all.
QImage montaImagem(const std::vector<Quadro> &quadros)
{
    const SANE_Parameters &p = quadros.front().p;
    const int largura = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    // SANE reports -1 lines when the length is not known beforehand; the count then comes from the
    // data: 250000 bytes at 2500 per line are 100 lines. The max() avoids a division by zero.
    const int linhas = p.lines > 0 ? p.lines : int(quadros.front().dados.size() / std::max(bpl, 1));
    if (largura <= 0 || linhas <= 0)
        return {};
    QImage img(largura, linhas, QImage::Format_RGB32);
    auto amostra = [&](const Quadro &q, int y, int x, int canal, int canais) -> int {
        // Lines are stepped by bytes_per_line, not by the width, since a device may pad them. The
        // size_t casts keep a large page from overflowing int.
        const unsigned char *linha = q.dados.data() + size_t(y) * size_t(q.p.bytes_per_line);
        switch (q.p.depth) {
        case 1: // lineart: a set bit is black
            // Eight pixels share a byte, the leftmost in the high bit: x = 10 reads byte 1 with
            // mask 0x20.
            return (linha[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
        case 16: // native byte order, high byte is enough for a JPEG
            return reinterpret_cast<const quint16 *>(linha)[x * canais + canal] >> 8;
        default:
            // Samples of a pixel lie side by side: with three channels, x = 2 and channel 1 read
            // byte 7.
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
                // Grey and lineart have one sample per pixel, repeated in the three colours.
                r = g = b = amostra(quadros[0], y, x, 0, 1);
            }
            destino[x] = qRgb(r, g, b);
        }
    }
    return img;
}


// ---- options by their SANE names; an option is looked up again after every change, since
// setting one may rebuild the others.

std::optional<SANE_Int> opcao(SANE_Handle h, const char *nome)
{
    SANE_Int n = 0;
    // Option 0 holds the number of options, itself included, which is why the search starts at 1
    // and stops before n.
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    for (SANE_Int i = 1; i < n; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        // An option may have no name, and strcmp must not receive a null pointer.
        if (d && d->name && std::strcmp(d->name, nome) == 0)
            return i;
    }
    return std::nullopt;
}

// Finds an option that can be set now. Returns null when it is absent, inactive or read-only, and
// writes indice only on success.
const SANE_Option_Descriptor *ajustavel(SANE_Handle h, const char *nome, SANE_Int *indice)
{
    const std::optional<SANE_Int> i = opcao(h, nome);
    if (!i)
        return nullptr;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, *i);
    // The minimum size guarantees that the numeric helpers have at least one whole word to read.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size < SANE_Int(sizeof(SANE_Word)))
        return nullptr;
    *indice = *i;
    return d;
}

// SANE_Fixed keeps 16 bits of fraction, so a raw 98304 is 1.5; an integer option is taken as it
// is.
double numero(const SANE_Option_Descriptor *d, SANE_Word w)
{
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

// Gives the first value when the option is an array.
std::optional<double> leNumero(SANE_Handle h, const char *nome)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return std::nullopt;
    // SANE writes d->size bytes whatever the caller needs, so the buffer follows the option's
    // size; a single word would be overrun by an array.
    std::vector<SANE_Word> valor(size_t(d->size) / sizeof(SANE_Word) + 1);
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, valor.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return numero(d, valor.front());
}

void poeNumero(SANE_Handle h, const char *nome, double v)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return;
    // The limit is applied in the option's real units, before conversion: 1200 on a device that
    // goes from 50 to 600 asks for 600.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE)
        v = std::clamp(v, numero(d, d->constraint.range->min), numero(d, d->constraint.range->max));
    // The word must match the option's type: 300 is sent as 19660800 to a fixed-point option and
    // as 300 to an integer one.
    SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(std::lround(v));
    // The device rounds to what it can do and says so; a refusal leaves its own value.
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr);
}

std::optional<QString> leTexto(SANE_Handle h, const char *nome)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    if (!d || d->type != SANE_TYPE_STRING)
        return std::nullopt;
    // The extra zero byte ends the text even if the device fills the whole size.
    QByteArray valor(d->size + 1, '\0');
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, valor.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return QString::fromLocal8Bit(valor.constData());
}

// An option without a list of texts gives an empty list, which also means that poeTexto leaves it
// alone.
QStringList textosPermitidos(SANE_Handle h, const char *nome)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    QStringList r;
    // The device's list ends with a null pointer and carries no count.
    if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const *t = d->constraint.string_list; *t; ++t)
            r << QString::fromLocal8Bit(*t);
    return r;
}

// Only a value of the device's own list is set: a name saved for another scanner means nothing
// to this one.
void poeTexto(SANE_Handle h, const char *nome, const QString &valor)
{
    if (valor.isEmpty() || !textosPermitidos(h, nome).contains(valor))
        return;
    SANE_Int i = 0;
    // The descriptor cannot be null here: the list above came from the same option and nothing has
    // been set since.
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    QByteArray texto = valor.toLocal8Bit();
    // SANE may use the full size of the option, so the text is padded with zeros: "Gray" for an
    // option of 20 bytes is sent in a buffer of 20.
    texto.resize(std::max<qsizetype>(d->size, texto.size() + 1), '\0');
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, texto.data(), nullptr);
}

// Gives the resolutions in ascending order without duplicates, or none when the device has no such
// adjustable numeric option.
QList<int> resolucoes(SANE_Handle h)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, SANE_NAME_SCAN_RESOLUTION, &i);
    QList<int> r;
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return r;
    // The first word of the list is its length, and the values follow from index 1.
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
            r << int(std::lround(numero(d, d->constraint.word_list[k])));
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        // A range of every dot per inch: the resolutions people choose, within it.
        const double minimo = numero(d, d->constraint.range->min);
        const double maximo = numero(d, d->constraint.range->max);
        // A range from 100 to 600 offers 100, 150, 200, 300, 400 and 600.
        for (int dpi : {75, 100, 150, 200, 300, 400, 600, 1200, 2400})
            if (dpi >= minimo && dpi <= maximo)
                r << dpi;
        // A range that holds none of these values, such as 50 to 70, still offers its minimum.
        if (r.isEmpty())
            r << int(std::lround(minimo));
    }
    // The current value is added even if it is an unusual one, such as 240, so the list always
    // holds the setting the device stands on.
    if (const std::optional<double> atual = leNumero(h, SANE_NAME_SCAN_RESOLUTION))
        r << int(std::lround(*atual));
    // unique() removes only equal neighbours, so the sort has to come first.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// Gives 0 when the limit is not a range in millimetres, for example in pixels; the area built from
// it is then empty and no page size is applied.
double maximoMm(SANE_Handle h, const char *nome)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = ajustavel(h, nome, &i);
    if (!d || d->unit != SANE_UNIT_MM || d->constraint_type != SANE_CONSTRAINT_RANGE)
        return 0;
    return numero(d, d->constraint.range->max);
}

// The settings in the order a device wants them: the source and the mode may change the
// resolutions and the area it offers.
void aplica(SANE_Handle h, const AjustesScanner &a)
{
    poeTexto(h, SANE_NAME_SCAN_SOURCE, a.fonte);
    poeTexto(h, SANE_NAME_SCAN_MODE, a.modo);
    if (a.resolucao > 0)
        poeNumero(h, SANE_NAME_SCAN_RESOLUTION, a.resolucao);
    // The limits are read only now, after source and mode, because a feeder and a flatbed may
    // differ in size.
    const QSizeF maximo(maximoMm(h, SANE_NAME_SCAN_BR_X), maximoMm(h, SANE_NAME_SCAN_BR_Y));
    if (maximo.isEmpty() || a.pagina.isEmpty())
        return;
    QSizeF area;
    for (const PaginaScanner &p : PaginasScanner(maximo))
        if (p.nome == a.pagina)
            area = p.tamanho;
    // A page name that this device does not offer leaves the scan area as it was.
    if (area.isEmpty())
        return;
    // The corner is set to zero first, so that width and height can serve directly as the bottom
    // right position. A page admitted by the one-millimetre margin is cut to the device's limit in
    // poeNumero.
    poeNumero(h, SANE_NAME_SCAN_TL_X, 0);
    poeNumero(h, SANE_NAME_SCAN_TL_Y, 0);
    poeNumero(h, SANE_NAME_SCAN_BR_X, area.width());
    poeNumero(h, SANE_NAME_SCAN_BR_Y, area.height());
}

// Keeps a device open for one scope. When sane_open fails the constructor throws, and the
// destructor does not run for a handle that was never opened.
struct Aberto {
    SANE_Handle h = nullptr;
    explicit Aberto(const QString &dispositivo)
    {
        const QByteArray nome = dispositivo.toLocal8Bit();
        if (SANE_Status s = sane_open(nome.constData(), &h); s != SANE_STATUS_GOOD)
            falha("abrir", s);
    }
    ~Aberto() { sane_close(h); }
};

} // namespace

QList<PaginaScanner> PaginasScanner(const QSizeF &areaMaxima)
{
    QList<PaginaScanner> r{{AreaMaxima, areaMaxima}};
    const PaginaScanner tamanhos[] = {
        {QStringLiteral("A4"), {210, 297}},        {QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("A6"), {105, 148}},        {QStringLiteral("Carta"), {215.9, 279.4}},
        {QStringLiteral("Ofício"), {215.9, 355.6}},
    };
    // An area of 215 by 297 offers A4, A5, A6 and Carta, whose 215.9 falls within the margin, but
    // not Ofício, 355.6 tall.
    for (const PaginaScanner &p : tamanhos)
        if (p.tamanho.width() <= areaMaxima.width() + 1 && p.tamanho.height() <= areaMaxima.height() + 1)
            r << p;
    return r;
}

std::unique_ptr<Scanner> Scanner::cria()
{
    if (fabrica)
        return fabrica();
    return std::make_unique<ScannerSane>();
}

bool ScannerSane::disponivel()
{
    // The temporary session lasts until ok has been read, so the library is started and left
    // within this line.
    return SessaoSane().ok;
}

QStringList ScannerSane::dispositivos()
{
    SessaoSane sessao;
    QStringList nomes;
    const SANE_Device **lista = nullptr;
    // A failure here counts as no device found and does not throw, unlike in opcoes() and
    // digitaliza(). SANE_FALSE includes network devices.
    if (!sessao.ok || sane_get_devices(&lista, SANE_FALSE) != SANE_STATUS_GOOD || !lista)
        return nomes;
    // The list belongs to the library, so the names are copied before sessao ends.
    for (int i = 0; lista[i]; ++i)
        nomes << QString::fromLocal8Bit(lista[i]->name);
    return nomes;
}

OpcoesScanner ScannerSane::opcoes(const QString &dispositivo)
{
    SessaoSane sessao;
    if (!sessao.ok)
        throw std::runtime_error("Scanner: a biblioteca SANE não iniciou.");
    // Declared after sessao and therefore destroyed before it: the device is closed while the
    // library is still running.
    Aberto aberto(dispositivo);
    SANE_Handle h = aberto.h;
    OpcoesScanner o;
    o.resolucoes = resolucoes(h);
    o.modos = textosPermitidos(h, SANE_NAME_SCAN_MODE);
    o.fontes = textosPermitidos(h, SANE_NAME_SCAN_SOURCE);
    o.areaMaxima = QSizeF(maximoMm(h, SANE_NAME_SCAN_BR_X), maximoMm(h, SANE_NAME_SCAN_BR_Y));
    if (const std::optional<double> r = leNumero(h, SANE_NAME_SCAN_RESOLUTION))
        o.atuais.resolucao = int(std::lround(*r));
    o.atuais.modo = leTexto(h, SANE_NAME_SCAN_MODE).value_or(QString());
    o.atuais.fonte = leTexto(h, SANE_NAME_SCAN_SOURCE).value_or(QString());
    return o;
}

QImage ScannerSane::digitaliza(const QString &dispositivo, const AjustesScanner &ajustes)
{
    SessaoSane sessao;
    if (!sessao.ok)
        throw std::runtime_error("Scanner: a biblioteca SANE não iniciou.");
    SANE_Handle h = nullptr;
    const QByteArray nome = dispositivo.toLocal8Bit();
    if (SANE_Status s = sane_open(nome.constData(), &h); s != SANE_STATUS_GOOD)
        falha("abrir", s);
    // Options go in before sane_start(), so that the frame and its parameters follow them.
    aplica(h, ajustes);
    std::vector<Quadro> quadros;
    try {
        // Each turn reads one frame: a page is a single frame, or several when the device sends
        // the colours apart.
        for (;;) {
            SANE_Status s = sane_start(h);
            if (s == SANE_STATUS_CANCELLED) {
                sane_close(h);
                return {};
            }
            if (s != SANE_STATUS_GOOD)
                falha("iniciar", s);
            Quadro q;
            // The parameters are exact only after sane_start(); before it they are an estimate.
            if ((s = sane_get_parameters(h, &q.p)) != SANE_STATUS_GOOD)
                falha("parâmetros", s);
            std::vector<unsigned char> bloco(65536);
            for (;;) {
                SANE_Int lidos = 0;
                s = sane_read(h, bloco.data(), SANE_Int(bloco.size()), &lidos);
                // The end of data closes this frame only; last_frame tells whether the page is
                // complete.
                if (s == SANE_STATUS_EOF)
                    break;
                if (s == SANE_STATUS_CANCELLED) {
                    sane_cancel(h);
                    sane_close(h);
                    return {};
                }
                if (s != SANE_STATUS_GOOD)
                    falha("ler", s);
                // A read may fill only part of the block, so just the lidos bytes received are
                // kept.
                q.dados.insert(q.dados.end(), bloco.begin(), bloco.begin() + lidos);
            }
            const bool ultimo = q.p.last_frame;
            quadros.push_back(std::move(q));
            if (ultimo)
                break;
        }
    } catch (...) {
        // Errors thrown by falha() or by a failed allocation pass here, so the device is released
        // before the caller sees them.
        sane_cancel(h);
        sane_close(h);
        throw;
    }
    // One page is all this scan wants, whatever the feeder still holds.
    sane_cancel(h);
    sane_close(h);
    return montaImagem(quadros);
}
