// The image store as the general document frame uses it: every document of the table, found
// by its group (ARQUIVO) and owner key (TIPO), and mailed at once as a PDF.
#include "imagens/ImageStore.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Opens the query itself, so the caller must have set the SQL and parameters already. No rows give
// an empty list.
QStringList primeiraColuna(Query &q)
{
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asString();
    return r;
}

} // namespace

void ImageStore::modoGeral()
{
    m_geral = true;
    Imag.close();
    Imag.setSelectSql(QStringLiteral("select * from IMAGENS\n"
                                     "where tipo = :tipo\n"
                                     "ORDER BY CODIGO\n"
                                     "ASC"));
    // Edits keep the author of the last change as it was.
    Acoes.colunas = {};
}

QString ImageStore::BuscarGeral(const QString &tipo, const QString &subTipo)
{
    m_tipoGeral = tipo;
    // The key kept for new rows must be a plain one, so the wildcard is dropped: a search for
    // "EST1%" keeps "EST1".
    m_subTipoGeral = TiraCaractere(subTipo, u'%');
    Imag.close();
    QStringList &sql = Imag.selectSql();
    QVariantMap valores;
    if (tipo.isEmpty() && subTipo.isEmpty()) {
        sql[1].clear();
    } else if (!tipo.isEmpty() && !subTipo.isEmpty()) {
        // With group and key both given, a "%" in the key selects the LIKE form. The group is
        // compared for equality in both forms.
        sql[1] = subTipo.contains(u'%') ? QStringLiteral("where ( arquivo = :arquivo ) and ( tipo LIKE :tipo )")
                                        : QStringLiteral("where arquivo = :arquivo and tipo = :tipo");
        valores = {{QStringLiteral("arquivo"), tipo}, {QStringLiteral("tipo"), subTipo}};
    } else if (!tipo.isEmpty()) {
        // The parameter is named :tipo here although it holds the group, so the map below must use
        // that name too.
        sql[1] = QStringLiteral("where arquivo = :tipo");
        valores = {{QStringLiteral("tipo"), tipo}};
    } else {
        sql[1] = QStringLiteral("where tipo = :tipo");
        valores = {{QStringLiteral("tipo"), subTipo}};
    }
    // Set only once the new "where" line is in place, because the parameter names differ from case
    // to case. With no filter the map is empty and nothing is set.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        Imag.setParam(it.key(), it.value());
    Imag.open();
    return m_subTipoGeral;
}

QStringList ImageStore::Tipos() const
{
    // The cast is there because this const method needs the dataset's transaction; `Imag` itself
    // is neither moved nor changed.
    Query q(const_cast<Dataset &>(Imag).transaction());
    q.setSql(QStringLiteral("SELECT ARQUIVO FROM IMAGENS\nGROUP BY ARQUIVO\nORDER BY ARQUIVO\nASC"));
    return primeiraColuna(q);
}

QStringList ImageStore::Tipos1(const QString &tipo) const
{
    Query q(const_cast<Dataset &>(Imag).transaction());
    // The group is bound, not pasted: a group with an apostrophe is a group like any other.
    q.setSql(QStringLiteral("SELECT TIPO FROM IMAGENS\nWHERE ARQUIVO = :ARQUIVO\nGROUP BY TIPO\nORDER BY TIPO\nASC"));
    q.setParam(QStringLiteral("ARQUIVO"), tipo);
    return primeiraColuna(q);
}

void ImageStore::OrdenaPor(const QString &coluna)
{
    // A column name cannot be bound as a parameter and is pasted into the SQL, so this list
    // decides what may get there. A new sortable column must be added here; a name outside the
    // list, or in other case, changes nothing.
    static const QStringList permitidas{QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("TIPO"),
                                        QStringLiteral("ARQUIVO"), QStringLiteral("EXTENSAO"), QStringLiteral("CODIGO"),
                                        QStringLiteral("NUMERO")};
    if (!permitidas.contains(coluna))
        return;
    // The search values are copied out before the statement is altered and put back before it is
    // reopened, so the same documents are listed in the new order.
    Params &p = Imag.params();
    QVariantMap guardados;
    for (int i = 0; i < p.count(); ++i)
        guardados.insert(p.at(i).name(), p.at(i).value());
    Imag.close();
    QStringList &sql = Imag.selectSql();
    sql[2] = QStringLiteral("ORDER BY IMAGENS.") + coluna;
    // The direction turns at each accepted call, whichever column is asked for: from the initial
    // CODIGO ASC, a first click on NOME gives NOME DESC and a second NOME ASC. The comparison
    // needs this line to hold the bare word.
    sql[3] = sql[3] == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    for (auto it = guardados.begin(); it != guardados.end(); ++it)
        Imag.setParam(it.key(), it.value());
    Imag.open();
}

QString ImageStore::tipoGeral(const QString &fileName)
{
    // The type is cut by length, not at the dot, so "lista.xlsx" gives "LSX", which is completed
    // to "XLSX" below, while "nota.pdf" gives "PDF" directly.
    QString tipo = fileName.right(3).trimmed().toUpper();
    if (tipo == QLatin1String("LSX"))
        tipo = QStringLiteral("XLSX");
    else if (tipo == QLatin1String("OCX"))
        tipo = QStringLiteral("DOCX");
    return tipo;
}

bool ImageStore::ArquivoGeral(const QString &escolhido)
{
    if (!Imag.active() || Imag.fieldByName("NOME").asString().isEmpty()) {
        Prompter::current().error(QStringLiteral("Descreva Primeiro o documento"));
        return false;
    }
    static const QString filtro = QStringLiteral(
        "All (*.jpg *.jpeg *.bmp *.pdf);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
        "Arquivo Word (*.doc *.docx);;Arquivo Excel (*.xls *.xlsx);;Arquivo Zip (*.zip);;Arquivo PDF (*.pdf);;"
        "Arquivo Texto (*.txt);;Todos Arquivos (*)");
    const QString fileName = escolhido.isEmpty() ? Prompter::current().openFileName(QStringLiteral("Abrir"), filtro) : escolhido;
    if (fileName.isEmpty())
        return false;
    // Read before edit(), so that an exception while reading leaves a browsing row browsing.
    const QByteArray dados = leArquivoImportado(fileName);
    if (navegando())
        Imag.edit();
    const QString tipo = tipoGeral(fileName);
    Imag.fieldByName("EXTENSAO").setAsString(tipo);
    Imag.fieldByName("IMAGEM").setValue(dados);
    // Other types, PDF included, leave the row in edit state for the user to confirm or cancel.
    // The result is true all the same: it means the file was loaded, not that the row was posted.
    if (ehFigura(tipo))
        Imag.post();
    return true;
}

void ImageStore::EnviaEmailGeral(const QString &destinatario, const QString &mensagem,
                                 const std::function<void(const QString &)> &pdf)
{
    // The company's mail data comes from the main database, so its absence is settled before a PDF
    // is written.
    TDados *dados = ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
    if (!dados)
        throw std::runtime_error("O banco principal não está aberto.");
    const QString arquivo =
        pastaTrabalho() + u'/' + nomeDeArquivo(Imag.fieldByName("NOME").asString()) + QStringLiteral(".pdf");
    // Set up before the PDF is made, so the file goes away even when printing or sending throws.
    // The sending must therefore be finished with the attachment when its call returns.
    const auto apaga = qScopeGuard([&] { QFile::remove(arquivo); });
    pdf(arquivo);
    const QVariantMap conta = contaDeEmail();
    // A setting missing from the account gives empty text, and so 0 for the port.
    auto doUsuario = [&](const char *c) { return conta.value(QString::fromLatin1(c)).toString(); };
    Dataset &empresa = dados->Empresas();
    auto daEmpresa = [&](const char *c) { return empresa.active() ? empresa.fieldByName(QString::fromLatin1(c)).asString() : QString(); };
    // Two sources are combined: server, login, password and sender address come from the company's
    // row, while port, authentication and SSL settings come from the logged user's. With the
    // company dataset closed, its values are empty.
    EnviarPorEMailSSL(daEmpresa("SMTP"), daEmpresa("USERID"), doUsuario("PORTAEMAIL").toInt(),
                      QStringLiteral("IMAGEM - ") + Imag.fieldByName("NOME").asString() + QStringLiteral(" - ")
                          + daEmpresa("RAZAOSOCIAL"),
                      {mensagem}, daEmpresa("EMAIL"), destinatario, daEmpresa("SENHASMTP"), arquivo,
                      doUsuario("EMAILAUTENTIC"), doUsuario("EMAILSSL"));
}

QString ImageStore::auditoriaGeral() const
{
    TDados *dados = ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
    // Without the main database the names come out empty, but the dates, which are in the row
    // itself, are still shown.
    auto nomeDe = [&](int codigo) {
        return dados ? dados->ConsultaSQLCampo(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"),
                                               {{QStringLiteral("CODIGO"), codigo}})
                     : QString();
    };
    auto campo = [&](const char *c) -> Field & { return const_cast<Dataset &>(Imag).fieldByName(QString::fromLatin1(c)); };
    QString texto = QStringLiteral("Responsável pela inclusão:") + nomeDe(campo("USER1").asInteger()) + QStringLiteral(".\n")
        + QStringLiteral("Data da Inclusão:") + campo("DATA1").displayText();
    // A USER2 of 0 means no change is recorded, and the second half is left out. Edits made in
    // this mode do not stamp the column, since modoGeral() clears the author columns, so the text
    // shows what was stamped elsewhere.
    if (campo("USER2").asInteger() != 0)
        texto += QStringLiteral(".\nResponsável pela Ultima Alteração:") + nomeDe(campo("USER2").asInteger())
            + QStringLiteral(".\nData da Alteração:") + campo("DATA2").displayText();
    return texto;
}
