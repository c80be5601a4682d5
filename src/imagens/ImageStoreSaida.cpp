// The image store's output: open, print, export, clear and the queued e-mail.
#include "imagens/ImageStore.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Field names shared by the functions below, so that reading, testing and clearing a document use
// the same two columns.
const QString Imagem = QStringLiteral("IMAGEM");
const QString Extensao = QStringLiteral("EXTENSAO");

// Writes dados over whatever caminho held before: Truncate drops the old content, so a shorter
// document leaves no tail of a longer one. An open or write error becomes a std::runtime_error
// carrying the path in the platform's notation and the system's reason.
void gravaBytes(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(caminho), f.errorString())
                                     .toStdString());
}

// Hands a file already on disk to the desktop. AbrirArquivo uses this when abridorDocumentos is
// not set.
void abreNoSistema(const QString &arquivo, bool imprimir)
{
    if (!imprimir) {
        AbreEnderecoNoSistema(QUrl::fromLocalFile(arquivo).toString());
        return;
    }
    // startDetached does not wait for the job, so the exception covers only lp failing to start.
    if (!QProcess::startDetached(QStringLiteral("lp"), {arquivo}))
        throw std::runtime_error("Não foi possível mandar o documento para a impressora (lp).");
}

} // namespace

// ---------------------------------------------------------------- output

QString ImageStore::nomeDeArquivo(QString nome)
{
    // Each character that a path or a file system may reserve becomes one underscore, which keeps
    // a document's name from being read as folders: "NF 12/2020: A" gives "NF 12_2020_ A".
    nome.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    return nome;
}

// Builds the file name from the current row's NOME and EXTENSAO, so the dataset must stand on a
// row. semTipo replaces a blank type, and two MIME names are turned into plain extensions:
// "Contrato 5/2" with "application/pdf" gives "Contrato 5_2.PDF".
QString ImageStore::nomeArquivoDocumento(const QString &semTipo) const
{
    const QString nome = nomeDeArquivo(Imag.fieldByName("NOME").asString());
    QString tipo = Imag.fieldByName(Extensao).asString().trimmed();
    if (tipo.isEmpty())
        tipo = semTipo;
    else if (tipo == QLatin1String("application/pdf"))
        tipo = QStringLiteral("PDF");
    else if (tipo == QLatin1String("image/jpeg"))
        tipo = QStringLiteral("jpg");
    // The type is tested after the mapping, so a MIME name without a mapping, such as "image/png",
    // is refused for its slash. Without this test the stored type could add a path separator that
    // nomeDeArquivo never saw.
    static const QRegularExpression letrasEDigitos(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!letrasEDigitos.match(tipo).hasMatch())
        recusa(Prompter::Kind::Error,
               QStringLiteral("O tipo \"%1\" do documento \"%2\" não é válido: o tipo de um arquivo tem só letras e "
                              "números.")
                   .arg(tipo, Imag.fieldByName("NOME").asString()));
    return nome + u'.' + tipo;
}

// Returns false when there is no row or the row holds no bytes, before any file is written.
bool ImageStore::AbrirArquivo(bool imprimir)
{
    if (!Imag.active() || Imag.isEmpty() || Imag.fieldByName(Imagem).asBytes().isEmpty())
        return false;
    const QString caminho = gravaArquivoTrabalho(nomeArquivoDocumento(QStringLiteral("jpg")));
    (abridorDocumentos ? abridorDocumentos : abreNoSistema)(caminho, imprimir);
    return true;
}

// Exports the current row's document. Returns false both when there is nothing to export and when
// the user cancels the dialog.
bool ImageStore::ExportarArquivo(const QString &escolhido)
{
    if (!Imag.active() || Imag.isEmpty() || Imag.fieldByName(Imagem).asBytes().isEmpty())
        return false;
    // A path given by the caller is used as it stands, and the row's type is then not checked; the
    // name is built only as the dialog's suggestion.
    const QString destino = escolhido.isEmpty()
        ? Prompter::current().saveFileName(QStringLiteral("Exportar para Arquivo"), QStringLiteral("Todos Arquivos (*)"),
                                           nomeArquivoDocumento(QStringLiteral("Jpg")))
        : escolhido;
    if (destino.isEmpty())
        return false;
    gravaBytes(destino, Imag.fieldByName(Imagem).asBytes());
    return true;
}

// Returns how many files were written, or 0 for an empty dataset or a cancelled dialog. Both
// passes move the dataset's own cursor, which ends past the last row.
int ImageStore::ExportarTudo(const QString &escolhida)
{
    if (!Imag.active() || Imag.isEmpty())
        return 0;
    QString pasta = escolhida;
    if (pasta.isEmpty()) {
        // The dialog needs a file name to suggest, and the first row supplies it.
        Imag.first();
        const QString arquivo = Prompter::current().saveFileName(
            QStringLiteral("Exportar tudo"), QStringLiteral("Todos Arquivos (*)"), nomeArquivoDocumento(QStringLiteral("jpg")));
        if (arquivo.isEmpty())
            return 0;
        // Only the folder of the chosen file counts: "/docs/abc.jpg" exports into "/docs", each
        // row under its own name.
        pasta = QFileInfo(arquivo).absolutePath();
    }
    // Every name is checked before the first file is written: a refused row leaves the folder as it was.
    for (Imag.first(); !Imag.eof(); Imag.next())
        if (!Imag.fieldByName(Imagem).asBytes().isEmpty())
            caminhoNaPasta(pasta, nomeArquivoDocumento(QStringLiteral("jpg")));
    int gravados = 0;
    for (Imag.first(); !Imag.eof(); Imag.next()) {
        const QByteArray dados = Imag.fieldByName(Imagem).asBytes();
        // A row without bytes is neither written nor counted: five rows, two of them empty, return
        // 3.
        if (dados.isEmpty())
            continue;
        gravaBytes(caminhoNaPasta(pasta, nomeArquivoDocumento(QStringLiteral("jpg"))), dados);
        ++gravados;
    }
    return gravados;
}

// Removes the document but keeps its row. The change is posted at once, without waiting for a
// confirmation.
void ImageStore::LimparConteudo()
{
    if (!Imag.active() || Imag.isEmpty())
        return;
    // A row already being edited or inserted is used as it is, so the post below also saves its
    // other pending changes.
    if (navegando())
        Imag.edit();
    Imag.fieldByName(Imagem).clear();
    Imag.fieldByName(Extensao).setAsString(QString());
    Imag.post();
}

// Reads the current user's mail settings from the main database, not from the image one. The map
// is keyed by column name and is empty when USUARIOS has no such user.
QVariantMap ImageStore::contaDeEmail()
{
    TDados *dados = ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
    if (!dados)
        throw std::runtime_error("O banco principal não está aberto.");
    Query q(dados->sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME, SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL\n"
                            "FROM USUARIOS\n"
                            "WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), usuario());
    q.open();
    QVariantMap conta;
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            conta.insert(q.field(i).fieldName(), q.field(i).value());
    return conta;
}

// The notes are free text and are escaped, so an ampersand or an angle bracket in them shows as
// typed and does not become markup.
QString ImageStore::corpoEmail(const QString &observacoes, const QString &razaoSocial)
{
    return QStringLiteral("<html><body><hl><br>Segue(m) em Anexo(s) Documenta&ccedil;&atilde;o Eletr&ocirc;nica. <br><br>")
        + observacoes.toHtmlEscaped() + QStringLiteral("<br><br>") + QStringLiteral("AVISO DE CONFIDENCIALIDADE<br>")
        + QStringLiteral("<font size=\"1\">Esta mensagem e seus anexos são de uso exclusivo de pessoas e entidades "
                         "autorizadas pela<br>")
        + razaoSocial + QStringLiteral(" e podem conter informa&ccedil;ões confidenciais e/ou privilegiadas.<br>")
        + QStringLiteral("É proibido revelar, alterar, copiar, divulgar ou se beneficiar, direta ou indiretamente, destas <br>")
        + QStringLiteral("informa&ccedil;ões sem a autorização de seus autores. Se você recebeu este e-mail por engano, <br>")
        + QStringLiteral("por favor, informe o remetente e apague a mensagem imediatamente. A ") + razaoSocial
        + QStringLiteral("<br>")
        + QStringLiteral(" se reserva o direito de pleitear ressarcimento pelos prejuízos decorrentes do uso indevido das "
                         "informa&ccedil;ões<br>")
        + QStringLiteral("e de requerer a aplica&ccedil;ão das penalidades cabíveis.</font></body></html>");
}

// Queues the current document as a row of ServidorEmail. The checks and the account query come
// before the prompt, so a refused type or a closed database stops the user before an address is
// typed.
bool ImageStore::EnviarPorEmail()
{
    Prompter &p = Prompter::current();
    if (!Imag.active() || Imag.isEmpty())
        return false;
    // A message whose attachment is empty would reach the recipient as if it held the document.
    if (Imag.fieldByName(Imagem).asBytes().isEmpty()) {
        p.error(QStringLiteral("O registro não possui documento para enviar."));
        return false;
    }
    TDados *dados = ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
    if (!dados)
        throw std::runtime_error("O banco principal não está aberto.");
    const QString arquivoAnexo = nomeArquivoDocumento(QStringLiteral("jpg"));
    const QVariantMap conta = contaDeEmail();
    QString destino;
    // Cancelling and leaving the address blank end the same way, with the error message and
    // nothing queued.
    if (!p.input(QStringLiteral("email do destinatario"), QStringLiteral("email..."), destino)
        || destino.trimmed().isEmpty()) {
        p.error(QStringLiteral("Cliente não possui email cadastrado."));
        return false;
    }
    // The attachment is written only once there is an address, so a cancelled prompt leaves no
    // file behind.
    const QString anexo = gravaAnexoEmail(arquivoAnexo);
    // Without an open company dataset the name is empty and the subject becomes " - DOCUMENTOS".
    const QString razao = dados->Empresas().active() ? dados->Empresas().fieldByName("RAZAOSOCIAL").asString()
                                                     : QString();
    // A column missing from the account gives an invalid QVariant, not an error.
    auto campo = [&](const char *nome) { return conta.value(QString::fromLatin1(nome)); };
    Dataset &mail = dados->ServidorEmail();
    if (!mail.active())
        mail.open();
    mail.append();
    // The left side names columns of the mail queue, the right side those of USUARIOS, and they
    // differ: PORTA takes PORTAEMAIL, USUARIO takes SMTPUSERID.
    const std::pair<const char *, QVariant> valores[] = {
        {"SMTP", campo("SMTP")},
        {"PORTA", campo("PORTAEMAIL")},
        {"EMAILENVIO", campo("EMAIL")},
        {"SENHA", campo("SMTPSENHA")},
        {"NOMEENVIO", campo("A_NOME")},
        {"USUARIO", campo("SMTPUSERID")},
        {"AUTENTICACAO", campo("EMAILAUTENTIC")},
        {"SSL", campo("EMAILSSL")},
        {"ASSUNTO", razao + QStringLiteral(" - DOCUMENTOS")},
        {"EMAILDESTINO", destino.trimmed()},
        {"ANEXO", QDir::toNativeSeparators(anexo)},
        {"MENSAGEM", corpoEmail(Imag.fieldByName("DESCRICAO").asString(), razao)},
    };
    for (const auto &[coluna, valor] : valores)
        mail.fieldByName(QString::fromLatin1(coluna)).setValue(valor);
    mail.post();
    // The dataset is closed even if it was open on entry; the next call opens it again.
    mail.close();
    p.message(Prompter::Kind::Information, QStringLiteral("Concluído envio de Documento!"), Prompter::Ok,
              QStringLiteral("Envio de E-Mail"));
    return true;
}
