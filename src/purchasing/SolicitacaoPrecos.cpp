/*
 * Turns the quotation held by a TCad_Pedido into mails, price-taking documents, a workbook and
 * copied quotes. Apart from mailing a sheet already written, the commands first ask
 * CotacaoMostrada, where 0 means no quotation is shown and they end without a message. The mailing
 * paths share one chain: sender from USUARIOS, supplier from CADASTRO, the user's confirmation,
 * then a single call to TEmail. The commands that insert rows group them in a UnidadeDeTrabalho,
 * so a document or a whole copy run is kept or dropped together. SemFornecedorMapa links the
 * commands: mailing sets it and the next price-taking run consumes it.
 */
#include "purchasing/SolicitacaoPrecos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/GeracaoAF.h"
#include "purchasing/ImpressaoMapaCotacao.h"
#include "purchasing/TCad_Pedido.h"
#include "report/XlsxRenderer.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <vector>

namespace {

using Kind = Prompter::Kind;

// Shared by the web and attachment modes, which treat an unknown supplier and one with an empty
// address alike.
const QString kSemEmail = QStringLiteral("Fornecedor não possui email cadastrado. Favor Atualizar dados.");

// Cuts spaces from the end only, so leading blanks and other white space stay. An address field
// holding nothing but spaces becomes empty, which is what the isEmpty tests before mailing rely
// on.
QString semBrancosAFinal(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Null, invalid and zero all count as "not filled in". The quantity choice below depends on this:
// an authorised quantity of 0 falls back to the requested one instead of ordering nothing.
bool temValor(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !Convert::toDecimal(v).isZero();
}

} // namespace

SolicitacaoPrecos::SolicitacaoPrecos(TCad_Pedido &cotacao, TDados &dados) : m_cot(cotacao), m_dados(dados) {}

// ---------------------------------------------------------------- texts

QString SolicitacaoPrecos::Link(const QString &endereco, qint64 numero, bool loginPorEmail)
{
    // The number is encoded as its decimal text, not as binary: quotation 123 gives the bytes
    // "123" and the suffix "MTIz". Without the e-mail login the address goes out unchanged.
    if (!loginPorEmail)
        return endereco;
    return endereco + QString::fromLatin1(QByteArray::number(numero).toBase64());
}

QStringList SolicitacaoPrecos::CorpoConvite(const Fornecedor &f, const QString &razaoSocial, const QString &link,
                                            bool loginPorEmail, qint64 numero, const QDateTime &validade)
{
    // A time of exactly midnight is taken as "no hour given" and left out: 10/03/2025 00:00:00
    // prints as "10/03/2025", while 17:30 on that day prints as "10/03/2025 17:30:00".
    QString prazo = validade.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (validade.time() != QTime(0, 0))
        prazo += u' ' + validade.time().toString(QStringLiteral("hh:mm:ss"));
    // Each element is one line of the message and the empty strings are its blank lines. The user
    // name follows the same flag as Link, so both must be given the same loginPorEmail or the
    // credentials will not fit the page the link opens.
    return {QStringLiteral("Olá ") + f.fantasia,
            QString(),
            QString(),
            QStringLiteral("Você foi selecionado para participar de uma cotação do ") + razaoSocial,
            QStringLiteral("Acesse ao endereço: ") + link,
            QString(),
            QString(),
            QStringLiteral("Suas credenciais são:"),
            QStringLiteral("Usuário: ") + (loginPorEmail ? f.email : f.cgc),
            QStringLiteral("Senha: ") + f.senha,
            QString(),
            QStringLiteral("Esta cotação ") + QString::number(numero) + QStringLiteral(" vence no dia ") + prazo,
            QString(),
            QString(),
            QString()};
}

QStringList SolicitacaoPrecos::CorpoAnexo(const QString &remetente, bool planilha)
{
    // The signature is the sender's name as stored for the current user; with planilha set, only
    // the sentence about the attachment changes.
    return {QStringLiteral("Prezado Sr(s). "),
            QString(),
            QString(),
            planilha ? QStringLiteral("Segue anexo solicitação de Cotação de Preços, em excel")
                     : QStringLiteral("Segue anexo solicitação de Cotação de Preços"),
            QString(),
            QString(),
            QStringLiteral("Atenciosamente,"),
            QString(),
            remetente,
            QString()};
}

// ---------------------------------------------------------------- shared pieces

SolicitacaoPrecos::Remetente SolicitacaoPrecos::remetente() const
{
    // The mail account belongs to the logged-in user, looked up by VendedorCODIGO. A user without
    // a row yields a Remetente with empty texts and port 0, not an error.
    Query u(m_dados.sgbd().TransFatura());
    u.setSql(QStringLiteral("SELECT A_NOME, SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL "
                            "FROM USUARIOS WHERE CODIGO = :C"));
    u.setParam(QStringLiteral("C"), m_dados.VendedorCODIGO());
    u.open();
    Remetente r;
    if (u.eof())
        return r;
    // Field positions follow the column order of the SELECT above, so a column added there must go
    // at the end or these indexes shift.
    auto campo = [&u](int i) { return u.field(i).asString().trimmed(); };
    r.nome = campo(0);
    r.host = campo(1);
    r.login = campo(2);
    r.senha = campo(3);
    r.email = campo(4);
    r.porta = u.field(5).isNull() ? 0 : int(u.field(5).asLargeInt());
    r.autentica = campo(6);
    r.ssl = campo(7);
    return r;
}

std::optional<SolicitacaoPrecos::Fornecedor> SolicitacaoPrecos::fornecedor(qint64 codigo) const
{
    // Gives nullopt when no register row has this code, including the 0 that
    // fornecedorDaCotacaoSelecionada returns if no supplier 0 is registered. The callers test the
    // optional before the address.
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT NOME, FANTASIA, EMAIL, CGC, SENHA FROM CADASTRO WHERE FORNECEDOR = :F"));
    q.setParam(QStringLiteral("F"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    Fornecedor f;
    f.nome = q.field(0).asString().trimmed();
    f.fantasia = q.field(1).asString().trimmed();
    // Unlike the other texts, the address loses only its trailing blanks.
    f.email = semBrancosAFinal(q.field(2).asString());
    f.cgc = q.field(3).asString().trimmed();
    f.senha = q.field(4).asString().trimmed();
    return f;
}

qint64 SolicitacaoPrecos::fornecedorDaCotacaoSelecionada() const
{
    // The supplier comes from the row the cursor of Vinculo is on, so the result changes as the
    // user moves through the quote list. 0 means there is no row to take it from.
    const Dataset &v = m_cot.Vinculo;
    if (!v.active() || v.isEmpty())
        return 0;
    return v.fieldByName("FORNECEDOR").asLargeInt();
}

QString SolicitacaoPrecos::razaoSocial() const
{
    // Opens the company dataset on first use and leaves it open for later calls. Without a company
    // row the name is empty and the texts that use it end without one.
    Dataset &emp = m_dados.Empresas();
    if (!emp.active())
        emp.open();
    return emp.isEmpty() ? QString() : emp.fieldByName("RAZAOSOCIAL").asString().trimmed();
}

QDateTime SolicitacaoPrecos::validade() const
{
    // An invalid QDateTime stands for "no deadline", and noPrazo refuses it just like a past one.
    const Dataset &p = m_cot.Pedido;
    if (!p.active() || p.isEmpty() || p.fieldByName("VALIDADE").isNull())
        return {};
    return p.fieldByName("VALIDADE").asDateTime();
}

bool SolicitacaoPrecos::noPrazo() const
{
    // Only the dates are compared. With a deadline of 10 March 08:00, a mail at 20:00 that evening
    // still passes and one on 11 March is refused.
    const QDateTime v = validade();
    const QDate hoje = (Agora.isValid() ? Agora : QDateTime::currentDateTime()).date();
    // The deadline's day is still open until it ends, whatever hour it names.
    if (v.isValid() && hoje <= v.date())
        return true;
    Prompter::current().warning(QStringLiteral("Pedido vencido ou sem data de validade!\rEmail não enviado!"));
    return false;
}

void SolicitacaoPrecos::marcaSemFornecedor()
{
    // The flag is set before the callback runs, so a listener that reads it sees the new value.
    SemFornecedorMapa = true;
    if (semFornecedorMudou)
        semFornecedorMudou();
}

bool SolicitacaoPrecos::confirmaEnvio(const Fornecedor &f) const
{
    // Any answer other than Yes counts as a refusal. The address is shown so the user can check it
    // before anything leaves.
    return Prompter::current().message(Kind::Information,
                                       QStringLiteral("Deseja Enviar e-mail da cotação para o fornecedor ") + f.nome
                                           + u'\r' + QStringLiteral("Para o e-mail:") + f.email,
                                       Prompter::Yes | Prompter::No)
           == Prompter::mrYes;
}

bool SolicitacaoPrecos::envia(const Remetente &r, const QString &para, const QStringList &corpo, const QString &anexo)
{
    // EnviarPorEMailSSL answers with a text: an empty one is taken as "not sent", a filled one is
    // shown to the user as the result. The attachment path is handed over only if the file exists
    // at this moment, otherwise an empty path goes in its place.
    TEmail email;
    const QString resultado = email.EnviarPorEMailSSL(
        r.host, r.login, r.porta, QStringLiteral("COTAÇÃO DE PREÇO - ") + razaoSocial(), corpo, r.email, para, r.senha,
        !anexo.isEmpty() && QFile::exists(anexo) ? anexo : QString(), r.autentica, r.ssl);
    if (resultado.isEmpty())
        return false;
    Prompter::current().information(resultado);
    return true;
}

QString SolicitacaoPrecos::pasta() const
{
    // Falls back in order: the folder set by the screen, the one of the running context, then the
    // current directory. existe() is asked first, so atual() is called only when there is a
    // context.
    if (!PastaPrograma.isEmpty())
        return PastaPrograma;
    if (ContextoSistema::existe() && !ContextoSistema::atual().pastaPrograma.isEmpty())
        return ContextoSistema::atual().pastaPrograma;
    return QDir::currentPath();
}

QString SolicitacaoPrecos::arquivoFormulario(qint64 numero) const
{
    // The parameter decides both folder and name. With "S", quotation 12 at 14:30:05 goes to the
    // parent of the current directory as "cotacao12143005.pdf", a new name each second. Otherwise
    // it is "cotacoes/cotacao_12.pdf" in the program's folder, where a later run meets the same
    // name.
    if (LeParametroEmpresa(QStringLiteral("CotacaoporExcel")).trimmed() == u"S") {
        QDir acima(QDir::currentPath());
        acima.cdUp();
        return acima.filePath(QStringLiteral("cotacao") + QString::number(numero)
                              + QTime::currentTime().toString(QStringLiteral("hhmmss")) + QStringLiteral(".pdf"));
    }
    const QString destino = QDir(pasta()).filePath(QStringLiteral("cotacoes"));
    // mkpath also succeeds when the folder is already there, so it can run on each call.
    QDir().mkpath(destino);
    return QDir(destino).filePath(QStringLiteral("cotacao_") + QString::number(numero) + QStringLiteral(".pdf"));
}

// ---------------------------------------------------------------- "Enviar Cotação por e-mail"

void SolicitacaoPrecos::EnviarCotacaoEmail(bool semEstoques)
{
    // Two modes share the checks up to here and then part: the web mode loops over chosen
    // suppliers, the other mails one supplier a PDF.
    const qint64 numero = m_cot.CotacaoMostrada();
    if (numero == 0)
        return;
    // Checked before the box is ticked, so a quotation past its deadline changes nothing.
    if (!noPrazo())
        return;
    marcaSemFornecedor();
    const Remetente r = remetente();
    // Either condition turns the web mode on, but only PortalLoginPorEmail shapes the link and the
    // user name. With the parameter alone, suppliers get the plain address and log in with their
    // CGC.
    const bool web = m_cot.PortalLoginPorEmail || LeParametroEmpresa(QStringLiteral("OrcamentoViaSite")).trimmed() == u"S";

    if (web) {
        // Without the selector plugged in, the web mode has no suppliers to invite and ends here.
        if (!escolheFornecedores)
            return;
        // An unset optional means the selector was closed; an empty list just makes the loop do
        // nothing.
        const std::optional<QStringList> escolhidos = escolheFornecedores();
        if (!escolhidos)
            return;
        // Built from the company's address each time: a second run must not add the number twice.
        const QString link = Link(m_cot.EndCotacao, numero, m_cot.PortalLoginPorEmail);
        const QString razao = razaoSocial();
        for (const QString &codigo : *escolhidos) {
            // A supplier without an address is reported and skipped, and so is one the user
            // declines, so the remaining ones still get their invitation.
            const std::optional<Fornecedor> f = fornecedor(codigo.toLongLong());
            if (!f || f->email.isEmpty()) {
                Prompter::current().error(kSemEmail);
                continue;
            }
            if (!confirmaEnvio(*f))
                continue;
            // Built anew for each supplier because it carries that supplier's own login and
            // password.
            const QStringList corpo = CorpoConvite(*f, razao, link, m_cot.PortalLoginPorEmail, numero, validade());
            // A server that refused one message would refuse the next ones too.
            if (!envia(r, f->email, corpo, {}))
                return;
        }
        return;
    }

    // From here on the attachment mode: one message to the supplier of the quote under the cursor.
    const std::optional<Fornecedor> f = fornecedor(fornecedorDaCotacaoSelecionada());
    // The lines below dereference f, so they depend on recusa not returning.
    if (!f || f->email.isEmpty())
        recusa(Kind::Error, kSemEmail);
    if (!confirmaEnvio(*f))
        return;
    // The form is generated only after the user agrees, so answering No leaves no file behind.
    const QString arquivo = arquivoFormulario(numero);
    ImpressaoMapaCotacao mapa(m_dados.sgbd().TransZelva(), m_dados.sgbd().TransImagens(), &m_dados);
    ImpressaoMapaCotacao::Opcoes opcoes;
    opcoes.semEstoques = semEstoques;
    // The export has to succeed before mailing, because envia would otherwise send the message
    // without its attachment when the file is missing.
    const ExportResult exportado = mapa.ExportaFormulario(numero, opcoes, arquivo);
    if (!exportado)
        recusa(Kind::Error, exportado.message);
    envia(r, f->email, CorpoAnexo(r.nome, false), arquivo);
}

// ---------------------------------------------------------------- "Orçamento via Tomada de Preço"

int SolicitacaoPrecos::OrcamentoViaTomadaDePreco()
{
    const qint64 numero = m_cot.CotacaoMostrada();
    if (numero == 0)
        return 0;
    Prompter &p = Prompter::current();
    if (!p.confirm(QStringLiteral("Confirma Geração de Tomada de Preços?")))
        return 0;
    // Sorting comes before the lines are copied below, so the items are inserted in this order.
    m_cot.OrdenaLinhas(QStringLiteral("CADASTRO.NOME"));
    Transaction &tr = m_dados.sgbd().TransZelva();
    const int usuario = m_dados.VendedorCODIGO();

    // Each line with the quotes its quote list shows (the screen's filters included).
    struct Cotacao {
        qint64 fornecedor;
        QVariant preco;
    };
    // A copy of the screen's lines, taken before any document is written, so each document works
    // from the same data. Quantity, brand and department stay QVariant so that a null reaches the
    // insert as null.
    struct Linha {
        qint64 produto;
        QVariant quantidade, marca, depto;
        QString contas;
        std::vector<Cotacao> cotacoes;
    };
    std::vector<Linha> linhas;
    {
        Dataset &d = m_cot.PedidoItem;
        Query q(tr);
        // One statement is reopened for each line with new parameters, which is why it is closed
        // at the end of each turn.
        q.setSql(m_cot.SelectCotacoesDaLinha());
        auto campo = [&d](const char *c) -> const Field & { return d.fieldByName(QLatin1String(c)); };
        for (int i = 0, n = d.active() ? d.recordCount() : 0; i < n; ++i) {
            Linha l;
            l.produto = d.valueAt(i, campo("CODIGOMM")).toLongLong();
            const QVariant autorizado = d.valueAt(i, campo("QTDEAUTORIZ"));
            // The authorised quantity wins when it is filled: 10 requested and 8 authorised gives
            // 8, while an authorised 0 or null gives 10. GravaPlanilha applies the same rule, so
            // change both together.
            l.quantidade = temValor(autorizado) ? autorizado : d.valueAt(i, campo("QTDE"));
            l.marca = d.valueAt(i, campo("MARCA"));
            l.depto = d.valueAt(i, campo("DEPTO"));
            l.contas = d.valueAt(i, campo("CONTAS")).toString().trimmed();
            q.setParam(QStringLiteral("TIPO"), QStringLiteral("P"));
            q.setParam(QStringLiteral("PRODUTO"), l.produto);
            // PEDIDO is bound only under this flag, so the SQL from SelectCotacoesDaLinha must
            // contain the placeholder in the same case.
            if (m_cot.SomenteDessaCotacao)
                q.setParam(QStringLiteral("PEDIDO"), numero);
            for (q.open(); !q.eof(); q.next())
                if (q.fieldByName("ATIVO").asString().trimmed() != u"N")
                    l.cotacoes.push_back({q.fieldByName("FORNECEDOR").asLargeInt(),
                                          q.fieldByName("PRECO").value()});
            q.close();
            linhas.push_back(std::move(l));
        }
    }

    Query aplicaveis(tr);
    // DISTINCT gives each supplier one pass of the loop below, however many products it quotes. A
    // null or blank TIPO counts as 'P', whereas a null or blank ATIVO rules the quote out.
    aplicaveis.setSql(QStringLiteral(
        "SELECT DISTINCT V.FORNECEDOR FROM VINCULO V\n"
        "WHERE V.PRODUTO IN (SELECT CODIGOMM FROM PEDIDOITEM WHERE PEDIDO = :C)\n"
        " AND COALESCE(NULLIF(TRIM(V.TIPO), ''), 'P') = 'P' AND TRIM(V.ATIVO) <> '' AND V.ATIVO <> 'N'\n"
        "ORDER BY V.FORNECEDOR"));
    aplicaveis.setParam(QStringLiteral("C"), numero);
    // Read to the end and closed before the first document begins, so no cursor stays open across
    // the units of work.
    std::vector<qint64> fornecedores;
    for (aplicaveis.open(); !aplicaveis.eof(); aplicaveis.next())
        fornecedores.push_back(aplicaveis.field(0).asLargeInt());
    aplicaveis.close();

    // These statements are set up once and run again with new parameters for each document and
    // line.
    Query existente(tr), cabecalho(tr), item(tr), rateio(tr), temRateio(tr);
    existente.setSql(QStringLiteral("SELECT FIRST 1 C.NOME FROM PC1 JOIN CADASTRO C ON C.FORNECEDOR = PC1.CLIFOR\n"
                                    "WHERE PC1.CLIFOR = :F AND PC1.COTACAO = :C AND TRIM(C.NOME) <> ''"));
    // RETURNING gives back the number under which the header was stored. Items and cost rows need
    // it as PEDIDOPC and NUMEROCPR, so the header has to be inserted first.
    cabecalho.setSql(QStringLiteral(
        "INSERT INTO PC1 (NUMERO, COTACAO, CODIGO, A_CODIGO1, CLIFOR, TIPO, TOTAL, DESCONTO, IMPOSTO, PARCELA, DATA)\n"
        "VALUES (0, :C, :U, :U, :F, 'O-Orçamento', 0, 0, 0, 0, :DATA) RETURNING NUMERO"));
    item.setSql(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, DESCONTO, QUANTIDADE, MARCA, UNITARIO, "
                               "FATOR) VALUES (0, :PC, :PRODUTO, 0, :Q, :MARCA, :UNITARIO, 1)"));
    // Lets the loop below write one PC4 row per document, department and cost account, even when
    // several lines share them.
    temRateio.setSql(QStringLiteral("SELECT COUNT(*) FROM PC4 WHERE NUMEROCPR = :PC AND DEPTO = :D AND CUSTOS = :K"));
    rateio.setSql(QStringLiteral("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, USER1, DATAUSER1) "
                                 "VALUES (0, :PC, :D, :K, :U, CURRENT_TIMESTAMP)"));
    // Counts the blank document too: with the box ticked and three suppliers of which the user
    // declines one, the result is 1 + 2 = 3.
    int gerados = 0;
    // "Sem fornecedor": first a blank document, every line unpriced, for a supplier not yet
    // registered; the box is cleared once it is written.
    if (SemFornecedorMapa) {
        UnidadeDeTrabalho unidade(tr);
        cabecalho.setParam(QStringLiteral("C"), numero);
        cabecalho.setParam(QStringLiteral("U"), usuario);
        cabecalho.setParam(QStringLiteral("F"), 0);
        cabecalho.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        cabecalho.exec();
        const qint64 documento = cabecalho.field(0).asLargeInt();
        // Takes every line, also those no supplier has quoted, and writes no cost rows.
        for (const Linha &l : linhas) {
            item.setParam(QStringLiteral("PC"), documento);
            item.setParam(QStringLiteral("PRODUTO"), l.produto);
            item.setParam(QStringLiteral("Q"), l.quantidade);
            item.setParam(QStringLiteral("MARCA"), l.marca);
            item.setParam(QStringLiteral("UNITARIO"), 0);
            item.exec();
        }
        unidade.confirma();
        ++gerados;
        // Cleared after the commit, so a failure above leaves the box ticked and the next run
        // tries the blank document again.
        SemFornecedorMapa = false;
        if (semFornecedorMudou)
            semFornecedorMudou();
    }
    for (const qint64 f : fornecedores) {
        // Looks for an earlier document of this supplier for the same quotation. The cursor is
        // closed before the question, so none stays open while the user thinks.
        existente.setParam(QStringLiteral("F"), f);
        existente.setParam(QStringLiteral("C"), numero);
        existente.open();
        const bool jaTem = !existente.eof();
        const QString nome = jaTem ? existente.field(0).asString().trimmed() : QString();
        existente.close();
        // Skips only this supplier; a Yes adds another document and leaves the earlier one as it
        // is.
        if (jaTem
            && p.message(Kind::Warning,
                         QStringLiteral("Tomada de Preços já encontrada para o fornecedor ") + QString::number(f) + u'\r'
                             + nome + u'\r' + QStringLiteral("Deseja gerar Tomadade Preços novamente?"),
                         Prompter::Yes | Prompter::No)
                   != Prompter::mrYes)
            continue;
        // One document is one unit: a failure leaves no header without its lines.
        UnidadeDeTrabalho unidade(tr);
        cabecalho.setParam(QStringLiteral("C"), numero);
        cabecalho.setParam(QStringLiteral("U"), usuario);
        cabecalho.setParam(QStringLiteral("F"), f);
        cabecalho.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        cabecalho.exec();
        const qint64 documento = cabecalho.field(0).asLargeInt();
        for (const Linha &l : linhas) {
            // Each quote of this supplier for the line becomes its own item: two quotes at 5.00
            // and 4.80 give two items with the same quantity. A line it has not quoted gives none.
            for (const Cotacao &c : l.cotacoes) {
                if (c.fornecedor != f)
                    continue;
                item.setParam(QStringLiteral("PC"), documento);
                item.setParam(QStringLiteral("PRODUTO"), l.produto);
                item.setParam(QStringLiteral("Q"), l.quantidade);
                item.setParam(QStringLiteral("MARCA"), l.marca);
                item.setParam(QStringLiteral("UNITARIO"), c.preco);
                item.exec();
            }
            // From here on only the cost row is at stake: each continue passes over it and keeps
            // the items already inserted for the line.
            if (!m_cot.DeptoVisivel || l.cotacoes.empty() || !temValor(l.depto) || l.contas.isEmpty())
                continue;
            // An account text that ContaDeCusto cannot resolve gives no cost row, but the document
            // is still written.
            const std::optional<qint64> custos = ContaDeCusto(m_dados, l.contas);
            if (!custos)
                continue;
            temRateio.setParam(QStringLiteral("PC"), documento);
            temRateio.setParam(QStringLiteral("D"), l.depto);
            temRateio.setParam(QStringLiteral("K"), *custos);
            // Two lines with the same department and account would otherwise add the same PC4 row
            // twice to this document.
            if (temRateio.singleValue().toInt() > 0)
                continue;
            rateio.setParam(QStringLiteral("PC"), documento);
            rateio.setParam(QStringLiteral("D"), l.depto);
            rateio.setParam(QStringLiteral("K"), *custos);
            rateio.setParam(QStringLiteral("U"), usuario);
            rateio.exec();
        }
        unidade.confirma();
        ++gerados;
    }
    p.information(QStringLiteral("Geração de Solicitação de Preços efetuada com Sucesso!"));
    return gerados;
}

// ---------------------------------------------------------------- "Orçamento via Excel"

QString SolicitacaoPrecos::GravaPlanilha()
{
    const qint64 numero = m_cot.CotacaoMostrada();
    if (numero == 0)
        return {};
    // Rows are collected in memory first and rendered in one go at the end. A title and an empty
    // row come first, so the headings are the third row and product lines follow from the fourth.
    QList<QVariantList> linhas;
    linhas << QVariantList{QStringLiteral("****Solicitação de Cotação de Preço****")} << QVariantList{};
    QVariantList titulos{QStringLiteral("Ordem"),          QStringLiteral("Codigo"),          QStringLiteral("Produto"),
                         QStringLiteral("Marca"),          QStringLiteral("Apresentação"),    QStringLiteral("Qtde Solicitada"),
                         QStringLiteral("Qtde Fornecida"), QStringLiteral("Valor")};
    // The heading and the cell added in the loop below hang on the same flag; changing only one
    // would shift the columns against their titles.
    if (m_cot.PadraoSede)
        titulos << QStringLiteral("Codigo Sede");
    linhas << titulos;
    Dataset &d = m_cot.PedidoItem;
    auto campo = [&d](const char *c) -> const Field & { return d.fieldByName(QLatin1String(c)); };
    for (int i = 0, n = d.active() ? d.recordCount() : 0; i < n; ++i) {
        const QVariant autorizado = d.valueAt(i, campo("QTDEAUTORIZ"));
        const QVariant quantidade = temValor(autorizado) ? autorizado : d.valueAt(i, campo("QTDE"));
        // The values must keep the order of titulos. The order number starts at 1, a null quantity
        // becomes an empty text instead of 0, and the last two cells stay empty for the supplier's
        // quantity and price.
        QVariantList l{i + 1,
                       d.valueAt(i, campo("CODIGOMM")).toLongLong(),
                       d.valueAt(i, campo("A_NOME")).toString().trimmed(),
                       d.valueAt(i, campo("MARCA")).toString().trimmed(),
                       d.valueAt(i, campo("NOMEMEDIDA")).toString().trimmed(),
                       quantidade.isNull() ? QString() : Convert::toDecimal(quantidade).toString(),
                       QString(),
                       QString()};
        if (m_cot.PadraoSede)
            l << d.valueAt(i, campo("CODPUBLICO")).toString().trimmed();
        linhas << l;
    }
    linhas << QVariantList{} << QVariantList{} << QVariantList{razaoSocial()};

    const QString destino = QDir(pasta()).filePath(QStringLiteral("excel"));
    QDir().mkpath(destino);
    // The name depends only on the quotation, as "pedido12.xlsx" for number 12, so a repeated run
    // writes to the same file.
    const QString arquivo = QDir(destino).filePath(QStringLiteral("pedido") + QString::number(numero) + QStringLiteral(".xlsx"));
    const ExportResult r = XlsxRenderer::renderRows(linhas, arquivo, {}, true);
    // The user is told here, and the empty path tells OrcamentoViaExcel to stop without offering
    // the mail.
    if (!r) {
        Prompter::current().error(r.message);
        return {};
    }
    return arquivo;
}

QString SolicitacaoPrecos::OrcamentoViaExcel()
{
    const QString arquivo = GravaPlanilha();
    if (arquivo.isEmpty())
        return {};
    Prompter &p = Prompter::current();
    // Cancelling the mail still leaves the sheet written and its path returned. A refusal raised
    // while mailing leaves this method before the closing message.
    if (p.message(Kind::Confirmation, QStringLiteral("Deseja Enviar Email?"), Prompter::Ok | Prompter::Cancel)
        == Prompter::mrOk)
        EnviaPlanilhaEmail(arquivo);
    p.message(Kind::Information, QStringLiteral("Processo concluido com sucesso!"), Prompter::Ok,
              QStringLiteral("Fim do Processo"));
    return arquivo;
}

void SolicitacaoPrecos::EnviaPlanilhaEmail(const QString &arquivo)
{
    // Works from the selected quote alone and does not look at the deadline, which only
    // EnviarCotacaoEmail checks.
    marcaSemFornecedor();
    const Remetente r = remetente();
    const std::optional<Fornecedor> f = fornecedor(fornecedorDaCotacaoSelecionada());
    if (!f || f->email.isEmpty())
        recusa(Kind::Error, kSemEmail);
    if (!confirmaEnvio(*f))
        return;
    envia(r, f->email, CorpoAnexo(r.nome, true), arquivo);
}

// ---------------------------------------------------------------- "Importar Cotação por Excel"

void SolicitacaoPrecos::ImportarCotacaoExcel()
{
    const qint64 numero = m_cot.CotacaoMostrada();
    if (numero == 0)
        return;
    // Only a DbError, or a type derived from it, is absorbed; any other exception from the import
    // goes on to the caller.
    try {
        importaCotacaoNoCadastro(numero);
    } catch (const DbError &) {
        // The register reports what it could read; a failure here leaves the quotation as it was.
    }
}

// ---------------------------------------------------------------- "Sincronizar Processos"

int SolicitacaoPrecos::SincronizarProcessos()
{
    // Uses the stock database of the external installation from the running context; the overload
    // serves callers that bring their own transaction.
    return SincronizarProcessos(ContextoSistema::atual().Externo().TransZelva());
}

int SolicitacaoPrecos::SincronizarProcessos(Transaction &externo)
{
    const qint64 numero = m_cot.CotacaoMostrada();
    Dataset &d = m_cot.PedidoItem;
    // Leaves before the timer is stopped, so a run with nothing to do does not disturb the quote
    // list.
    if (numero == 0 || !d.active())
        return 0;
    m_cot.TimerFornecedores.stop();
    // Whatever happens, the quote list follows the line cursor again afterwards.
    struct Retoma {
        TCad_Pedido &c;
        ~Retoma() { c.ReiniciaTimerFornecedores(); }
    } retoma{m_cot};

    Transaction &tr = m_dados.sgbd().TransZelva();
    Query outra(externo), presente(tr), nova(tr);
    // Takes one quote per product, the newest: between 5 March and 9 March it picks the latter,
    // the higher NUMERO decides on equal dates, and an undated quote is used only if none has a
    // date. A null ATIVO counts as active.
    outra.setSql(QStringLiteral(
        "SELECT FIRST 1 V.REFERENCIA, V.PRECO, V.DATA, V.ATIVO, V.QTDE, V.DESCONTO, V.APR, V.CODMEDIDA, C.CGC\n"
        "FROM VINCULO V JOIN CADASTRO C ON C.FORNECEDOR = V.FORNECEDOR\n"
        "WHERE V.PRODUTO = :P AND COALESCE(V.ATIVO, '') <> 'N' AND COALESCE(NULLIF(TRIM(V.TIPO), ''), 'P') = 'P'\n"
        "ORDER BY V.DATA DESC NULLS LAST, V.NUMERO DESC"));
    // A quote taken over before has the same supplier, product, quotation, date, price,
    // reference and presentation: copying again would only double it.
    presente.setSql(QStringLiteral(
        "SELECT COUNT(*) FROM VINCULO WHERE PRODUTO = :P AND FORNECEDOR = :F\n"
        " AND COALESCE(NULLIF(TRIM(TIPO), ''), 'P') = 'P' AND PEDIDO IS NOT DISTINCT FROM :PEDIDO\n"
        " AND DATA IS NOT DISTINCT FROM :DATA AND PRECO = :PRECO AND REFERENCIA IS NOT DISTINCT FROM :R\n"
        " AND APR IS NOT DISTINCT FROM :APR"));
    nova.setSql(QStringLiteral(
        "INSERT INTO VINCULO (NUMERO, PRODUTO, TIPO, PEDIDO, FORNECEDOR, REFERENCIA, PRECO, DATA, ATIVO, QTDE, DESCONTO,\n"
        " APR, CODMEDIDA) VALUES (0, :P, 'P', :PEDIDO, :F, :R, :PRECO, :DATA, :ATIVO, :QTDE, :DESCONTO, :APR, :M)\n"
        "RETURNING NUMERO"));
    // Null unless quotes are kept per quotation. The check and the insert below use this same
    // value, so a later run recognises what an earlier one stored.
    const QVariant pedido = m_cot.SomenteDessaCotacao ? QVariant(numero) : QVariant();
    const Field &codigo = d.fieldByName("CODIGOMM");
    const Field &publico = d.fieldByName("CODPUBLICO");

    // The quotes copied, and the suppliers registered for them, go in together.
    UnidadeDeTrabalho unidade(tr);
    int copiadas = 0;
    for (int i = 0, n = d.recordCount(); i < n; ++i) {
        bool numerico = false;
        // The public code is the product key in the other database and must be a whole number:
        // "00123" becomes 123, while an empty code or "A-12" skips the line.
        const qint64 chave = d.valueAt(i, publico).toString().trimmed().toLongLong(&numerico);
        if (!numerico)
            continue;
        outra.setParam(QStringLiteral("P"), chave);
        outra.open();
        if (outra.eof()) {
            outra.close();
            continue;
        }
        QVariantMap v;
        // These are the parameter names of the insert, in the column order of the outra SELECT,
        // with CGC following as field 8. A change to that SELECT has to be made here and in the
        // loop bound as well.
        const char *campos[] = {"R", "PRECO", "DATA", "ATIVO", "QTDE", "DESCONTO", "APR", "M"};
        for (int c = 0; c < 8; ++c)
            v.insert(QLatin1String(campos[c]), outra.field(c).value());
        const QString cnpj = outra.field(8).asString().trimmed();
        outra.close();
        if (cnpj.isEmpty())
            continue;
        // The other installation has its own supplier codes, so the CNPJ is turned into a local
        // one. This must come before the duplicate check, which compares local codes; an empty
        // answer skips the line.
        const QString local = m_dados.CriarFornecedorExterno(cnpj, externo);
        if (local.isEmpty())
            continue;
        const qint64 produto = d.valueAt(i, codigo).toLongLong();

        presente.setParam(QStringLiteral("P"), produto);
        presente.setParam(QStringLiteral("F"), local.toLongLong());
        presente.setParam(QStringLiteral("PEDIDO"), pedido);
        // Binds just the values the check names; the map also holds ones that only the insert
        // uses.
        for (const char *c : {"DATA", "PRECO", "R", "APR"})
            presente.setParam(QLatin1String(c), v.value(QLatin1String(c)));
        // Check and insert share one transaction, so a product that appears on two lines finds the
        // quote its first line has just added and is not copied twice.
        if (presente.singleValue().toInt() > 0)
            continue;

        // The map keys match the insert's parameters; product, quotation and supplier are set
        // separately because they are local values, not the other installation's.
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            nova.setParam(it.key(), it.value());
        nova.setParam(QStringLiteral("P"), produto);
        nova.setParam(QStringLiteral("PEDIDO"), pedido);
        nova.setParam(QStringLiteral("F"), local.toLongLong());
        nova.exec();
        ++copiadas;
    }
    unidade.confirma();
    return copiadas;
}
