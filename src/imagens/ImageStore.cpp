/*
 * Manages the rows of the IMAGENS table: opens the list by one or more TIPO keys, adds, edits and
 * deletes rows, imports files into the IMAGEM blob and writes blobs out as work files. The
 * constructor hangs the rules on the events of the Imag dataset, so a name is checked and cleaned
 * whichever method sets it. A post or delete is followed by a reread of the list around the
 * affected row. abre() comes before adding rows, because outside general mode a new row takes its
 * TIPO from the first key.
 */
#include "imagens/ImageStore.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString Nome = QStringLiteral("NOME");
const QString Numero = QStringLiteral("NUMERO");
const QString Extensao = QStringLiteral("EXTENSAO");

QString tipoAparado(const QString &extensao)
{
    return extensao.trimmed();
}

} // namespace

ImageStore::ImageStore(Transaction &TransImagens, QObject *parent)
    : QObject(parent)
    , Imag(TransImagens, this)
    , Acoes(Imag, this)
{
    Imag.setObjectName(QStringLiteral("Imag"));
    Imag.setTable(QStringLiteral("IMAGENS"), Numero);
    // The trigger gives the key; the generator's next value only stands in until the post.
    Imag.setGenerator(Numero, QStringLiteral("GEN_IMAGENS"));
    // abre() replaces the second line of this text, index 1, so the WHERE must keep that line to
    // itself.
    Imag.setSelectSql(QStringLiteral("SELECT * FROM IMAGENS\n"
                                     "WHERE tipo = :tipo\n"
                                     "ORDER BY NUMERO\n"
                                     "ASC"));
    Field &nome = Imag.addField(Nome);
    nome.setRequired(true);
    nome.setDisplayLabel(QStringLiteral("Nome do Documento"));
    nome.setDisplayWidth(34);
    nome.onValidate.add(this, [this](Field &f) { validaNome(f); });
    // Writing the cleaned name back would run the handlers again; m_normalizando makes both return
    // at once during that write. Outside general mode " Tórax " becomes "Torax", and a name
    // already clean is not rewritten.
    nome.onChange.add(this, [this](Field &f) {
        if (m_normalizando)
            return;
        const QString n = m_geral ? TiraCaracteresEspeciais(f.asString()).trimmed() : normalizaNome(f.asString());
        if (!f.isNull() && n != f.asString()) {
            m_normalizando = true;
            f.setAsString(n);
            m_normalizando = false;
        }
    });
    Field &data = Imag.addField(QStringLiteral("DATA"));
    data.setRequired(true);
    data.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    data.setDisplayLabel(QStringLiteral("Data"));
    data.setDisplayWidth(12);
    Imag.addField(QStringLiteral("VENCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Field &codigo = Imag.addField(QStringLiteral("CODIGO"));
    codigo.setDisplayLabel(QStringLiteral("Selecionar"));
    codigo.setDisplayWidth(9);

    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.colunas = {QStringLiteral("USER1"), QStringLiteral("DATA1"), {}, {},
                     QStringLiteral("USER2"), QStringLiteral("DATA2"), {}, {}};
    atualizaDireitos();
    // Each image saved or deleted is committed at once, then the list read again around it.
    Imag.setCommitAfterPost(true);
    Imag.onNewRecord.add(this, [this](Dataset &) { novaLinha(); });
    Imag.beforePost.add(this, [this](Dataset &) { antesDeGravar(); });
    Imag.afterPost.add(this, [this](Dataset &d) { releEm(d.fieldByName(Numero).value()); });
    Imag.beforeDelete.add(this, [this](Dataset &d) {
        // The row that takes the deleted one's place becomes current afterwards.
        const int atual = d.currentRow();
        // With rows 10, 11 and 12, deleting 11 remembers 12 and deleting 12 remembers 11. Deleting
        // the sole row leaves the value null, and releEm() then has just the old position to go
        // by.
        m_numeroAposExcluir = QVariant();
        if (atual + 1 < d.rowCount() || d.canFetchMore())
            m_numeroAposExcluir = d.valueAt(atual + 1, d.fieldByName(Numero));
        else if (atual > 0)
            m_numeroAposExcluir = d.valueAt(atual - 1, d.fieldByName(Numero));
    });
    Imag.afterDelete.add(this, [this](Dataset &) { releEm(m_numeroAposExcluir); });
    connect(&Acoes, &AcoesCadastro::mudou, this, &ImageStore::estadoMudou);
}

// `n` is the number of keys; a value other than 2 or 3 gives the one-key form. The keys passed to
// abre() fill :tipo, :tipo1 and :tipo2 in that order.
QString ImageStore::linhaDasChaves(int n)
{
    switch (n) {
    case 2:
        return QStringLiteral("where tipo = :tipo or tipo = :tipo1");
    case 3:
        return QStringLiteral("where tipo = :tipo or tipo = :tipo1 or tipo = :tipo2");
    default:
        return QStringLiteral("WHERE tipo = :tipo");
    }
}

// Keys are matched to parameters by position. A missing key leaves its parameter null, and a
// comparison with null finds no row; surplus keys are ignored, so two keys need the line from
// linhaDasChaves(2). The WHERE line is set before the parameters are counted, because it decides
// how many there are.
void ImageStore::abre(const QStringList &chaves, const QString &linhaWhere)
{
    atualizaDireitos();
    Imag.close();
    Imag.selectSql()[1] = linhaWhere.isEmpty() ? linhaDasChaves(1) : linhaWhere;
    Params &p = Imag.params();
    for (int i = 0; i < p.count(); ++i)
        p.at(i).setValue(i < chaves.size() ? QVariant(chaves.at(i)) : QVariant());
    Imag.open();
}

// The dataset stays closed after the change; abre() or IncluirClick() opens it again.
void ImageStore::setTransaction(Transaction &tr)
{
    Imag.close();
    Imag.setTransaction(tr);
}

QString ImageStore::primeiraChave() const
{
    Params &p = const_cast<Dataset &>(Imag).params();
    return p.count() > 0 ? p.at(0).value().toString() : QString();
}

Transaction &ImageStore::transacaoDoPrograma()
{
    Transaction *tr = ContextoSistema::existe() && ContextoSistema::atual().sgbd
        ? ContextoSistema::atual().sgbd->TransImagens()
        : nullptr;
    if (!tr)
        throw std::runtime_error("O banco de imagens não está configurado.");
    return *tr;
}

int ImageStore::usuario()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso.toInt() : 0;
}

// Gives an empty string at each gap on the way: no context, no data object, CPS1 closed or empty,
// or no CODIGOPAC field.
QString ImageStore::codigoPacienteAtual()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return {};
    Dataset &conta = ContextoSistema::atual().dados->CPS1();
    if (!conta.active() || conta.isEmpty())
        return {};
    const Field *paciente = conta.findField("CODIGOPAC");
    return paciente ? paciente->asString().trimmed() : QString();
}

// The third right goes to user 1 alone; without a context usuario() is 0 and it is withheld.
// abre() calls this again, so a user changed since construction counts.
void ImageStore::atualizaDireitos()
{
    Acoes.setDireitos({true, true, usuario() == 1, true});
}

// ---------------------------------------------------------------- name check

QString ImageStore::normalizaNome(const QString &nome)
{
    // The two strings are read in parallel: a letter found at position i of `com` is replaced by
    // the one at position i of `sem`, so they must keep the same length and order. "Visão " gives
    // "Visao".
    static const QString com = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü");
    static const QString sem = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
    QString r = nome;
    for (QChar &c : r) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0)
            c = sem.at(i);
    }
    return r.trimmed();
}

QString ImageStore::recusaNome(const QString &nome)
{
    if (nome.contains(u'.'))
        return QStringLiteral("Não é Permitida a utilização de ponto");
    if (nome.contains(u'/'))
        return QStringLiteral("Não é Permitida a utilização da barra");
    if (nome.contains(u'\\'))
        return QStringLiteral("Não é Permitida a utilização da barra invertida");
    if (nome.contains(QStringLiteral("  ")))
        return QStringLiteral("Não é Permitida a utilização de Espaço Duplo");
    return {};
}

// The name is checked as normalizaNome() leaves it, so spaces at the ends do not count: "  Raio X"
// passes, "Raio  X" is refused. After the message, SilentAbort breaks off the assignment without a
// second one. Null and empty names pass here and are left to the field's required rule.
void ImageStore::validaNome(Field &f)
{
    if (m_normalizando || f.isNull() || f.asString().isEmpty())
        return;
    const QString recusa = recusaNome(normalizaNome(f.asString()));
    if (!recusa.isEmpty()) {
        Prompter::current().message(Prompter::Kind::Warning, recusa, Prompter::Ok);
        throw SilentAbort();
    }
}

// ---------------------------------------------------------------- life cycle

void ImageStore::novaLinha()
{
    // DATA is filled in both modes, since the field is required. Outside general mode the row goes
    // under the first key the list was opened with; in general mode it records user and day, puts
    // m_tipoGeral in ARQUIVO and sets TIPO when there is a subtype.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    Imag.fieldByName("DATA").setAsDateTime(hoje);
    if (!m_geral) {
        Imag.fieldByName("TIPO").setAsString(primeiraChave());
        return;
    }
    Imag.fieldByName("USER1").setAsInteger(usuario());
    Imag.fieldByName("DATA1").setAsDateTime(hoje);
    Imag.fieldByName("ARQUIVO").setAsString(m_tipoGeral);
    if (!m_subTipoGeral.isEmpty())
        Imag.fieldByName("TIPO").setAsString(m_subTipoGeral);
}

// Capitals are put in here, at the post, rather than as the name is set. The flag keeps the
// rewrite from going through validaNome() and the change handler again.
void ImageStore::antesDeGravar()
{
    Field &nome = Imag.fieldByName(Nome);
    if (m_geral) {
        if (!nome.isNull() && nome.asString() != nome.asString().toUpper()) {
            m_normalizando = true;
            nome.setAsString(nome.asString().toUpper());
            m_normalizando = false;
        }
        return;
    }
    if (!nome.isNull() && nome.asString() != nome.asString().toUpper()) {
        m_normalizando = true;
        nome.setAsString(nome.asString().toUpper());
        m_normalizando = false;
    }
    Field &codigo = Imag.fieldByName("CODIGO");
    if (!codigo.isNull() && codigo.asString() != codigo.asString().trimmed())
        codigo.setAsString(codigo.asString().trimmed());
}

// Rereads the list and returns to the row with key `numero`. When the key is null or no longer in
// the list, the old position is used if it still exists: position 5 in a list now 4 rows long is
// not restored.
void ImageStore::releEm(const QVariant &numero)
{
    const int posicao = Imag.recNo();
    Imag.close();
    Imag.open();
    if ((numero.isNull() || !Imag.locate(Numero, numero)) && posicao >= 1 && posicao <= Imag.recordCount())
        Imag.setRecNo(posicao);
}

// ---------------------------------------------------------------- actions

void ImageStore::IncluirClick()
{
    if (!Imag.active())
        Imag.open();
    Imag.append();
}

void ImageStore::ConfirmarClick()
{
    if (Imag.isEditing())
        Imag.post();
}

void ImageStore::NaoConfirmarClick()
{
    if (Imag.isEditing())
        Imag.cancel();
}

// Without a context, or with zero or a negative value set, the default applies. The widening to
// qint64 comes before the multiplication, since 2048 MB is 2147483648 bytes, one past what a
// 32-bit int holds.
qint64 ImageStore::tamanhoMaximoArquivo()
{
    const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
    const int mb = config ? config->readInteger(QStringLiteral("imagens"), QStringLiteral("tamanhomaximo"),
                                                TamanhoMaximoPadraoMB)
                          : TamanhoMaximoPadraoMB;
    return qint64(mb > 0 ? mb : TamanhoMaximoPadraoMB) * 1024 * 1024;
}

QByteArray ImageStore::leArquivoImportado(const QString &fileName)
{
    QFile arquivo(fileName);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(fileName), arquivo.errorString())
                                     .toStdString());
    // The whole document goes into memory and into one blob: a file past the limit is refused
    // before it is read, and one that is still growing (or has no size) is cut short by it.
    const qint64 limite = tamanhoMaximoArquivo();
    // Asking for one byte past the limit tells a full file from a longer one: with 5 MB set, up to
    // 5242881 bytes are read, and that last byte is enough to refuse the file.
    QByteArray dados;
    if (arquivo.size() <= limite)
        dados = arquivo.read(limite + 1);
    if (arquivo.size() > limite || dados.size() > limite)
        recusa(Prompter::Kind::Error,
               QStringLiteral("O arquivo \"%1\" passa do tamanho máximo de %2 MB de um documento e não foi "
                              "importado (config.ini, [imagens] tamanhomaximo).")
                   .arg(QDir::toNativeSeparators(fileName))
                   .arg(limite / (1024 * 1024)));
    return dados;
}

// The file is read before the row is touched, so one that cannot be read leaves the dataset as it
// was. The picture is posted at once, along with other changes pending in the row.
void ImageStore::CarregaFoto(const QString &fileName)
{
    const QByteArray dados = leArquivoImportado(fileName);
    if (navegando())
        Imag.edit();
    Imag.fieldByName("IMAGEM").setValue(dados);
    if (!navegando())
        Imag.post();
}

const QString ImageStore::FiltroArquivo = QStringLiteral(
    "All (*.jpg *.jpeg *.bmp *.ico *.emf *.pdf);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp);;Arquivo Word (*.doc*);;Arquivo Excel (*.xls*);;Arquivo Zip (*.zip);;Arquivo PDF (*.pdf);;"
    "Arquivo TIFF (*.tiff);;Todos Arquivos (*)");

// Imports a file into the current row, which must already have a name; the content is checked
// before the row goes into edit. Pictures and PDFs are posted here, while other types stay in edit
// until ConfirmarClick(). False means that the row has no name or no file was chosen.
bool ImageStore::ArquivoClick(const QString &escolhido)
{
    if (!Imag.active() || Imag.fieldByName(Nome).asString().isEmpty()) {
        Prompter::current().message(Prompter::Kind::Error, QStringLiteral("Descreva Primeiro o documento"));
        return false;
    }
    const QString fileName = escolhido.isEmpty()
        ? Prompter::current().openFileName(QStringLiteral("Abrir"), FiltroArquivo)
        : escolhido;
    if (fileName.isEmpty())
        return false;
    const QByteArray dados = leArquivoImportado(fileName);
    const QFileInfo info(fileName);
    const QString tipo = info.suffix().toUpper().trimmed();
    // A file named as a picture or a PDF that no reader opens would be stored as a blank
    // document and found out only when printed: it is refused as it is chosen.
    const bool figuraIlegivel = ehFigura(tipo) && !tipo.isEmpty() && QImage::fromData(dados).isNull();
    const bool pdfIlegivel = tipo == QLatin1String("PDF") && !dados.left(1024).contains("%PDF-");
    if (figuraIlegivel || pdfIlegivel)
        recusa(Prompter::Kind::Error,
               QStringLiteral("O arquivo \"%1\" não é %2 que se possa abrir e não foi importado.")
                   .arg(QDir::toNativeSeparators(fileName),
                        figuraIlegivel ? QStringLiteral("uma imagem") : QStringLiteral("um PDF")));
    if (navegando())
        Imag.edit();
    if (tipo.size() <= 10)
        Imag.fieldByName(Extensao).setAsString(tipo);
    // CODIGO holds four characters: a longer number is not a code of this row.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,4}$"));
    // Four characters are cut off for the dot and a three-letter suffix: "0012.pdf" sets CODIGO to
    // 0012, "12345.pdf" leaves it alone.
    const QString nomeArquivo = info.fileName();
    if (digitos.match(nomeArquivo.left(nomeArquivo.size() - 4)).hasMatch())
        Imag.fieldByName("CODIGO").setAsString(nomeArquivo.left(nomeArquivo.size() - 4));
    // ehFigura() counts an empty type as a picture, so it is excluded here: a file without suffix
    // is stored undecoded and not yet posted.
    if (ehFigura(tipo) && !tipo.isEmpty()) {
        CarregaFoto(fileName);
        return true;
    }
    Imag.fieldByName("IMAGEM").setValue(dados);
    if (tipo == QLatin1String("PDF"))
        ConfirmarClick();
    return true;
}

// CODIGO serves as the tick of the "Selecionar" column, S or N. The post rereads the list through
// releEm(), which comes back to this row; an unknown key changes nothing.
void ImageStore::marcaSelecao(int numero, bool marcado)
{
    if (!Imag.locate(Numero, numero))
        return;
    Imag.edit();
    Imag.fieldByName("CODIGO").setAsString(marcado ? QStringLiteral("S") : QStringLiteral("N"));
    Imag.post();
}

// ---------------------------------------------------------------- display rules

bool ImageStore::ehPdf(const QString &extensao)
{
    return tipoAparado(extensao) == QLatin1String("PDF");
}

bool ImageStore::ehFigura(const QString &extensao)
{
    const QString t = tipoAparado(extensao);
    return t.isEmpty() || t.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("BMP"), Qt::CaseInsensitive) == 0 || t == QLatin1String("image/jpeg");
}

bool ImageStore::semEsticar(const QString &extensao)
{
    static const QStringList tipos{QStringLiteral("XLSX"), QStringLiteral("RTF"), QStringLiteral("DOC"),
                                   QStringLiteral("XLS"), QStringLiteral("DOCX")};
    return tipos.contains(tipoAparado(extensao));
}

int ImageStore::indiceIcone(const QString &extensao, bool miniatura)
{
    // The position in this list is the icon number by which FiguraDocumento::icone() draws, so the
    // order must not change. "DOCX" gives 5; matching is by exact case, and an unlisted type gives
    // -1.
    static const QList<QStringList> tabela{
        {QStringLiteral("XLS"), QStringLiteral("XLSX"), QStringLiteral("LSX")},
        {QStringLiteral("MP3")},
        {QStringLiteral("PDF"), QStringLiteral("application/pdf")},
        {QStringLiteral("PTW")},
        {QStringLiteral("WAV")},
        {QStringLiteral("DOC"), QStringLiteral("DOCX"), QStringLiteral("RTF"), QStringLiteral("OCX")},
        {QStringLiteral("ZIP")},
        {QStringLiteral("AVI")},
        {QStringLiteral("TXT")},
        {QStringLiteral("XML")},
    };
    const QString t = tipoAparado(extensao);
    if (miniatura && t == QLatin1String("RTF"))
        return -1;
    for (int i = 0; i < tabela.size(); ++i)
        if (tabela.at(i).contains(t))
            return i;
    return -1;
}

// Four thumbnails to a row, with 20 pixels between rows: n = 5 lands in the second column of the
// second row, at x = LarguraMiniatura and y = AlturaMiniatura + 20.
QPoint ImageStore::posicaoMiniatura(int n)
{
    return {(n % 4) * LarguraMiniatura, (n / 4) * (AlturaMiniatura + 20)};
}

// ---------------------------------------------------------------- work files

QString ImageStore::pastaTrabalho()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // When the platform names no cache folder, the user's name keeps apart the temporary folders
    // of users on one machine.
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/zelvaro-") + qEnvironmentVariable("USER");
    const QString pasta = base + QStringLiteral("/imagens");
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(QDir::toNativeSeparators(pasta)).toStdString());
    return pasta;
}

QString ImageStore::caminhoNaPasta(const QString &pasta, const QString &nome)
{
    // Both paths are cleaned before they are compared, so ".." steps are resolved: "PDF/../../x"
    // leaves the folder and is refused. The slash after the base keeps "/a/imagens2" from passing
    // as inside "/a/imagens".
    const QString base = QDir::cleanPath(QDir(pasta).absolutePath());
    const QString caminho = QDir::cleanPath(base + u'/' + nome);
    if (!caminho.startsWith(base + u'/'))
        recusa(Prompter::Kind::Error, QStringLiteral("O arquivo \"%1\" ficaria fora da pasta \"%2\" e não foi gravado.")
                                          .arg(nome, QDir::toNativeSeparators(base)));
    return caminho;
}

QString ImageStore::gravaAnexoEmail(const QString &nomeArquivo) const
{
    const QString pasta = PastaDoPrograma() + QStringLiteral("/pdf");
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(QDir::toNativeSeparators(pasta)).toStdString());
    const QString caminho = caminhoNaPasta(pasta, nomeArquivo);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Imag.fieldByName("IMAGEM").asBytes()) < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(caminho), f.errorString())
                                     .toStdString());
    return caminho;
}

QString ImageStore::gravaArquivoTrabalho(const QString &nomeArquivo) const
{
    const QString caminho = caminhoNaPasta(pastaTrabalho(), nomeArquivo);
    // The name may bring a subfolder, such as the "PDF/" of arquivoPdf(), which has to exist
    // before the file is opened.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(Imag.fieldByName("IMAGEM").asBytes()) < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(caminho), f.errorString())
                                     .toStdString());
    return caminho;
}

QString ImageStore::arquivoPdf(bool reescreve) const
{
    // The key keeps apart the files of rows whose names differ only where a file name cannot.
    const QString relativo = QStringLiteral("PDF/") + nomeDeArquivo(Imag.fieldByName(Nome).asString())
        + Imag.fieldByName(Numero).asString() + QStringLiteral(".PDF");
    const QString caminho = pastaTrabalho() + u'/' + relativo;
    // An existing file is handed back without comparing it with the row, so `reescreve` must be
    // true when the blob may have changed.
    if (!reescreve && QFileInfo::exists(caminho))
        return caminho;
    return gravaArquivoTrabalho(relativo);
}

// ---------------------------------------------------------------- for screens without a frame

QByteArray ImageStore::assinatura(Transaction &TransImagens, int usuario)
{
    return figura(TransImagens, QStringLiteral("USUARIO") + QString::number(usuario), QStringLiteral("ASSINATURA"));
}

QByteArray ImageStore::figura(Transaction &TransImagens, const QString &tipo, const QString &nome)
{
    Query q(TransImagens);
    q.setSql(QStringLiteral("SELECT FIRST 1 IMAGEM FROM IMAGENS\n"
                            "WHERE TIPO = :TIPO AND NOME = :NOME\n"
                            "ORDER BY NUMERO"));
    q.setParam(QStringLiteral("TIPO"), tipo);
    q.setParam(QStringLiteral("NOME"), nome);
    q.open();
    // Among duplicates the row with the lowest NUMERO wins. No row gives an empty array, so the
    // caller cannot tell it from a row with an empty blob.
    return q.eof() ? QByteArray() : q.fieldByName("IMAGEM").asBytes();
}

// Adds a row through a store of its own, so the dataset events clean and check the name as they do
// on a screen. abre() comes first to give novaLinha() its key. The new number is asked of
// postedValue(), as the post has already reread the list. A refused name leaves as SilentAbort.
int ImageStore::anexa(Transaction &TransImagens, const QString &tipo, const QString &nome, const QString &extensao,
                      const QByteArray &dados)
{
    ImageStore store(TransImagens);
    store.abre({tipo});
    store.Imag.append();
    store.Imag.fieldByName(Nome).setAsString(nome);
    store.Imag.fieldByName(Extensao).setAsString(extensao);
    store.Imag.fieldByName("IMAGEM").setValue(dados);
    store.Imag.post();
    return store.Imag.postedValue(Numero).toInt();
}

QString ImageStore::LeftClip(const QString &texto, int tamanho)
{
    // Cuts or pads to `tamanho` characters: with 4, "ABCDE" gives "ABCD" and "AB" gains two
    // spaces.
    return texto.left(tamanho).leftJustified(tamanho, u' ');
}

QString ImageStore::semAtalho(const QString &legenda)
{
    // Drops the first ampersand alone: "Salvar &como" has it at index 7, so the first 7 characters
    // and "como" join to "Salvar como".
    const qsizetype i = legenda.indexOf(u'&');
    return i < 0 ? legenda : LeftClip(legenda, int(i)) + legenda.mid(i + 1);
}
