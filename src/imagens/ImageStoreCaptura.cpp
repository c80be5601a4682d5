// The image store's captures: a picture (the clipboard's, a scanned page) and a folder of pages.
#include "imagens/ImageStore.h"

#include "base/Prompter.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "imagens/Scanner.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Imagem = QStringLiteral("IMAGEM");
const QString Extensao = QStringLiteral("EXTENSAO");

// The file is opened anew for each key. Outer blanks are trimmed so that a value typed with them
// still matches the lists it is compared with.
QString leUserIni(const QString &secao, const QString &chave)
{
    return IniFile(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini"))).readString(secao, chave).trimmed();
}

} // namespace

// ---------------------------------------------------------------- capture

bool ImageStore::ColaFigura(const QImage &figura)
{
    if (figura.isNull())
        return false;
    // Encoded in memory: a work file in a shared folder could hand another user's picture in.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG holds no transparency, so the picture goes to RGB32 first. Encoding is finished before
    // the row is touched: if it fails, the exception leaves `Imag` in the state it had.
    if (!figura.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG"))
        throw std::runtime_error("Não foi possível converter a figura em JPEG.");
    // Only a browsing row needs edit(). A row already being included or edited keeps its state,
    // and its pending values go out in the same post.
    if (navegando())
        Imag.edit();
    Imag.fieldByName(Imagem).setValue(jpeg);
    if (editando())
        Imag.post();
    return true;
}

// Settles the folder first (argument, user.ini, picked file), lists its files, then turns each one
// into a row through CarregaFoto(), which loads and posts it.
int ImageStore::ImportaPasta(const QString &escolhida)
{
    Prompter &p = Prompter::current();
    QString pasta = escolhida;
    if (pasta.isEmpty()) {
        pasta = leUserIni(QStringLiteral("main"), QStringLiteral("path"));
    }
    if (pasta.isEmpty()) {
        const QString arquivo = p.openFileName(QStringLiteral("Abrir"), FiltroArquivo);
        if (arquivo.isEmpty()) {
            p.error(QStringLiteral("Não foi encontrado no arquivo user.ini, chave [main], parametro path\n"
                                   "como o caminho para busca das imagens: Exemplo path=f:\\imagens"));
            return 0;
        }
        pasta = QFileInfo(arquivo).absolutePath();
    }
    if (!Imag.active())
        Imag.open();
    Imag.last();
    // The numbering goes on from the number of rows listed, whatever their names: with 4 rows, the
    // first file becomes "PAGINA NÚMERO 5".
    int pagina = Imag.recordCount();
    int importados = 0;
    const QDir dir(pasta);
    QStringList arquivos;
    // The whole list is taken before the loop, which removes files as it goes. TIFF files come
    // before JPEG files, each group sorted by name as text: b.tif precedes a.jpg, and p10.jpg
    // precedes p2.jpg.
    for (const char *filtro : {"*.tif", "*.jpg"})
        for (const QString &nome : dir.entryList({QString::fromLatin1(filtro)}, QDir::Files, QDir::Name))
            arquivos << nome;
    m_importando = true;
    try {
        for (const QString &nome : arquivos) {
            const QString caminho = dir.filePath(nome);
            ++pagina;
            Imag.append();
            Imag.fieldByName("NOME").setAsString(QStringLiteral("PAGINA NÚMERO ") + QString::number(pagina));
            // The folder filter ignores case, so this test must too, or "A.TIF" would be listed
            // without getting its type. For a JPEG file this loop sets no type.
            if (nome.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive))
                Imag.fieldByName(Extensao).setAsString(QStringLiteral("TIF"));
            Imag.fieldByName("USER1").setAsInteger(usuario());
            CarregaFoto(caminho);
            ++importados;
            // Only a committed row lets the page go: a failed post leaves the file for next time.
            QFile::remove(caminho);
        }
    } catch (const std::exception &) {
        // The pages already imported stay; the rest wait in the folder for the next import.
        if (editando())
            Imag.cancel();
    }
    // Reached after a failure as well, because the catch above lets the method go on. If the flag
    // stayed set, importando() would keep telling the frame not to decode pictures.
    m_importando = false;
    // Zero stands both for a folder with no matching file and for a failure on the first one.
    if (importados == 0) {
        p.error(QStringLiteral("Unidade ") + pasta + QStringLiteral(" esta Vazio"));
        return 0;
    }
    // The flag is down by now, so these moves happen outside the import, and the list ends on its
    // last row.
    Imag.first();
    Imag.last();
    p.information(QStringLiteral("Imagens Importadas com Sucesso"));
    return importados;
}

// Starts from the device's current settings and replaces each one only when the saved value is
// among those offered, so values kept from another scanner are passed over. With 150 and 300
// offered, a saved 600 leaves the device's own resolution.
AjustesScanner ImageStore::ajustesGuardados(const OpcoesScanner &opcoes)
{
    AjustesScanner a = opcoes.atuais;
    const QString sec = QStringLiteral("SCANNER");
    // toInt() gives 0 for a missing or non-numeric value, which then counts only if the device
    // lists 0.
    const int resolucao = leUserIni(sec, QStringLiteral("Resolucao")).toInt();
    if (opcoes.resolucoes.contains(resolucao))
        a.resolucao = resolucao;
    if (const QString modo = leUserIni(sec, QStringLiteral("Modo")); opcoes.modos.contains(modo))
        a.modo = modo;
    if (const QString fonte = leUserIni(sec, QStringLiteral("Fonte")); opcoes.fontes.contains(fonte))
        a.fonte = fonte;
    const QString pagina = leUserIni(sec, QStringLiteral("Pagina"));
    // The page sizes to compare with are worked out from the device's largest area, so the saved
    // name is checked against this scanner's own list.
    for (const PaginaScanner &p : PaginasScanner(opcoes.areaMaxima))
        if (p.nome == pagina)
            a.pagina = pagina;
    return a;
}

void ImageStore::guardaAjustes(const AjustesScanner &a)
{
    IniFile ini(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini")));
    const QString sec = QStringLiteral("SCANNER");
    // The four values are written one after another. A failure skips those still to come and does
    // not reach the caller, so the scan goes on.
    try {
        // A resolution of 0 or less is stored as empty text, which ajustesGuardados() reads back
        // as 0.
        ini.writeString(sec, QStringLiteral("Resolucao"), a.resolucao > 0 ? QString::number(a.resolucao) : QString());
        ini.writeString(sec, QStringLiteral("Modo"), a.modo);
        ini.writeString(sec, QStringLiteral("Fonte"), a.fonte);
        ini.writeString(sec, QStringLiteral("Pagina"), a.pagina);
    } catch (const std::exception &) {
        // A folder the user may not write only costs him choosing again next time.
    }
}

// Checks the row, the scanner support and the devices, then settles device and settings, and only
// then scans. The row is not changed before ColaFigura(), so a refusal or cancellation on the way
// leaves it as it was.
bool ImageStore::ScannerClick(Scanner &scanner,
                              const std::function<std::optional<QString>(const QStringList &)> &escolhe,
                              const AjustaScanner &ajusta)
{
    Prompter &p = Prompter::current();
    // active() is tested first, so that NOME is read only from an open list.
    if (!Imag.active() || Imag.fieldByName("NOME").asString().isEmpty()) {
        p.error(QStringLiteral("Descreva Primeiro o documento"));
        return false;
    }
    if (!scanner.disponivel()) {
        p.warning(QStringLiteral("Twain não esta instalado corretamente"));
        return false;
    }
    const QStringList dispositivos = scanner.dispositivos();
    if (dispositivos.isEmpty()) {
        p.warning(QStringLiteral("Não foi possivel determinar os Scanner Concetados!"));
        return false;
    }
    // The saved device counts only while it is in the list, by exact name. A device picked below
    // is not written back here, so with several connected and no match the question comes again at
    // the next scan.
    QString dispositivo = leUserIni(QStringLiteral("SCANNER"), QStringLiteral("Device"));
    if (!dispositivos.contains(dispositivo)) {
        if (dispositivos.size() == 1) {
            dispositivo = dispositivos.first();
        } else {
            // A missing `escolhe`, no answer and an empty name all end as a cancellation.
            const std::optional<QString> escolhido = escolhe ? escolhe(dispositivos) : std::nullopt;
            if (!escolhido || escolhido->isEmpty()) {
                p.warning(QStringLiteral("Cancelado"));
                return false;
            }
            dispositivo = *escolhido;
        }
    }
    const OpcoesScanner opcoes = scanner.opcoes(dispositivo);
    AjustesScanner ajustes = ajustesGuardados(opcoes);
    if (ajusta) {
        // The dialog gets a copy of the options with the saved settings as the current ones, so it
        // opens on the last choice instead of the device's own.
        OpcoesScanner oferta = opcoes;
        oferta.atuais = ajustes;
        const std::optional<AjustesScanner> escolhidos = ajusta(dispositivo, oferta);
        if (!escolhidos)
            return false;
        ajustes = *escolhidos;
        // Kept before the scan starts, so the choice survives a scan that throws. A cancelled
        // dialog has already returned and leaves the saved settings alone.
        guardaAjustes(ajustes);
    }
    // A null page makes ColaFigura() return false, which becomes the result here.
    return ColaFigura(scanner.digitaliza(dispositivo, ajustes));
}

// Works with its own query on the given transaction and never touches `Imag`, so no open store is
// needed.
int ImageStore::gravaFotografia(Transaction &TransImagens, const QString &tipo, const QImage &quadro, int qualidade)
{
    // Encoded in memory: a work file named by chance could be an older one, another
    // patient's photograph.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The null test comes first and shares the exception with a failed encoding; nothing has been
    // inserted by then. Quality is forced into range: 0 becomes 1 and 250 becomes 100.
    if (quadro.isNull() || !quadro.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", std::clamp(qualidade, 1, 100)))
        throw std::runtime_error("Não foi possível converter a fotografia em JPEG.");
    // The clock is read once, so DATA1 and DATA hold the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    Query q(TransImagens);
    q.setSql(QStringLiteral("INSERT INTO IMAGENS (TIPO, NOME, IMAGEM, ARQUIVO, USER1, DATA1, DATA, EXTENSAO)\n"
                            "VALUES (:TIPO, 'FOTO', :IMAGEM, 'Fotografia do Paciente', :USER1, :DATA1, :DATA, 'JPG')\n"
                            "RETURNING NUMERO"));
    q.setParam(QStringLiteral("TIPO"), tipo);
    q.setParam(QStringLiteral("IMAGEM"), jpeg);
    q.setParam(QStringLiteral("USER1"), usuario());
    q.setParam(QStringLiteral("DATA1"), agora);
    q.setParam(QStringLiteral("DATA"), agora);
    // The INSERT returns a row through RETURNING, so it is opened like a select, and NUMERO is
    // read before the query is closed.
    q.open();
    const int numero = q.fieldByName("NUMERO").asInteger();
    q.close();
    // Confirmação própria: the image database's own write; a photograph taken is kept whatever the screen does.
    TransImagens.commitRetaining();
    return numero;
}
