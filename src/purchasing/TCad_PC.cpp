// The purchase order's header: settings, rights, defaults, the supplier and date rules, the lock
// of a signed authorisation, and the toolbar steps over the header.

#include "purchasing/TCad_PC.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"
#include "documento/FuncoesDocumento.h"

namespace {

using Kind = Prompter::Kind;

// The line breaks matter: abre() splits this text and replaces the third line, the WHERE, with its
// own condition. The inner join means an order appears only if its supplier exists in CADASTRO.
const char *const kSelectPC1 =
    "SELECT PC1.*, CADASTRO.NOME, CADASTRO.HTML, CADASTRO.EMAIL, CADASTRO.CGC, CADASTRO.TELEFONE2\n"
    "FROM PC1 INNER JOIN CADASTRO ON CADASTRO.FORNECEDOR = PC1.CLIFOR\n"
    "WHERE PC1.NUMERO = :NUMERO_MOSTRADO\n"
    "ORDER BY PC1.NUMERO";

} // namespace

// The base class is built before the dataset members it receives by reference, so it must not use
// them until they are constructed. The datasets share the TransZelva transaction, which keeps the
// header and its details in one unit of work. The install calls then attach the rules to each
// dataset.
TCad_PC::TCad_PC(TDados &dados, QObject *parent)
    : Documento(PC1, {&PC2, &PC_SERVICOS, &PC3, &PC4},
                {QStringLiteral("PC1"), QStringLiteral("NUMERO"), QStringLiteral("GEN_PC1")}, parent),
      SessaoDocumento(dados), PC1(dados.sgbd().TransZelva(), this), PC2(dados.sgbd().TransZelva(), this),
      PC3(dados.sgbd().TransZelva(), this), PC4(dados.sgbd().TransZelva(), this),
      PC_SERVICOS(dados.sgbd().TransZelva(), this), Lista(dados.sgbd().TransZelva(), this)
{
    // Cancels the line, service, instalment or cost split being edited, else the header;
    // entering a line grid saves a header being written first.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.destino = Politica::Destino::Fica;
    politica.gravaCabecalhoNasLinhas = true;
    instalaCabecalho();
    instalaItens();
    instalaServicos();
    instalaParcelas();
    instalaRateio();
    instalaLista();
}

TCad_PC::~TCad_PC() = default;

// The financial database is optional, so it is checked on use rather than at start-up. recusa()
// must leave by exception here, because the pointer is dereferenced right after it.
Transaction &TCad_PC::trFinanceiro() const
{
    Transaction *t = m_dados.sgbd().TransFinanceiro();
    if (!t)
        recusa(Kind::Error, QStringLiteral("Banco de dados financeiro não configurado"));
    return *t;
}

// Three places give "#,##0.000"; zero or a negative count falls back to two places, "#,##0.00".
QString TCad_PC::FormatoDasCasas(int casas)
{
    return casas > 0 ? QStringLiteral("#,##0.") + QString(casas, u'0') : QStringLiteral("#,##0.00");
}

// Reads the company's settings and the number of decimal places, then puts the resulting format on
// the fields. Cria() calls it before any order is opened.
void TCad_PC::LeConfiguracao()
{
    auto empresa = [](const char *nome) { return LeParametroEmpresa(QLatin1String(nome)).trimmed(); };
    // The comparison is exact after trimming: anything but a capital S, a missing value included,
    // leaves the option off.
    wOrcamento = empresa("Orcamento") == u"S";
    wOrcamentoAnual = empresa("OrcamentoAnual") == u"S";
    xNaoPermiteAFsemPrevisaoOBS = empresa("NaoPermiteAFsemPrevisaoOBS");
    const QString perfil = m_dados.wPerfilEmpresa.trimmed().toUpper();
    // A blank company profile is ruled out first, so it can't match by both sides being empty.
    PerfilDeEmpenho = !perfil.isEmpty() && perfil == PerfilEmpenho.toUpper();

    // Stays 0 when the stock location has no row, a null value or text that is not a number, and 0
    // means two places in FormatoDasCasas().
    int casas = 0;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT CASADECIMAL FROM ESTOQUE WHERE ESTOQUE = :E"));
    q.setParam(QStringLiteral("E"), m_dados.w_NumFarmacia);
    q.open();
    if (!q.eof() && !q.field(0).isNull())
        casas = q.field(0).asString().trimmed().toInt();
    FormatoValor = FormatoDasCasas(casas);
    aplicaFormatos();
}

// Runs once while the header is being installed, with the initial format, and again from
// LeConfiguracao() when the real one is known.
void TCad_PC::aplicaFormatos()
{
    for (const char *c : {"UNITARIO", "LIQUIDO", "DESCONTO", "IPI"})
        PC2.addField(QLatin1String(c)).setDisplayFormat(FormatoValor);
    for (const char *c : {"TOTAL", "DESCONTO", "IMPOSTO", "ACRESCIMO", "LIQUIDO"})
        PC1.addField(QLatin1String(c)).setDisplayFormat(FormatoValor);
}

// Start-up steps in a required order: the actions must exist before Ativa(), which otherwise skips
// their rights, and the settings must be read before VaiParaUltimo() shows an order, because they
// decide whether the cost split is opened.
void TCad_PC::Cria()
{
    LeConfiguracao();
    // A check installed by the caller beforehand is kept; the class's own is only the default.
    if (!verificaOrcamento)
        verificaOrcamento = [this](Dataset &share, Decimal anterior) { VerificaCotaOrcamento(share, anterior); };
    Acoes = new AcoesCadastro(PC1, this);
    Acoes->textos.editando = QStringLiteral("Editando...");
    Acoes->textos.confirmaExclusao = QStringLiteral("Deseja apagar o Registro?");
    ligaAcoes(*Acoes);
    Acoes->auditoria = [this] { Auditoria(); };
    // The callback is tested when the user prints, not here, so it may be assigned after Cria().
    Acoes->imprimir = [this] {
        if (imprimir)
            imprimir();
    };
    Ativa();
    VaiParaUltimo();
}

// Reads again what depends on the user and the company, so it can be called repeatedly to pick up
// changed rights without rebuilding the actions.
void TCad_PC::Ativa()
{
    if (Acoes)
        Acoes->setDireitos(DireitosDoPrograma(Programa));
    const bool mestre = usuario() == 1;
    // These rights are worded as prohibitions, so true restricts the user. User 1 is exempt from
    // the back-dating rule but not from the quotation rule.
    NaoGravaSemCotacao = VerificaAcesso(QStringLiteral("Não Pode Gravar A.F s/ Cotação"), 0, 0, 0, QStringLiteral("P"));
    NaoCriaRetroativo = !mestre
                        && VerificaAcesso(QStringLiteral("Não Criar A.F c/ Data Retroativa"), 0, 0, 0, QStringLiteral("P"));
    xNaoPermiteAFsemPrevisaoOBS = LeParametroEmpresa(QStringLiteral("NaoPermiteAFsemPrevisaoOBS")).trimmed();
    LeModeloAssinatura();
}

// Builds one key for the order and one for its quotation: order 15 from quotation 7 gives "PC115"
// and "CONTACAO7". Without a current record the quotation number is 0.
QStringList TCad_PC::TiposDocumentos() const
{
    const qint64 cotacao = PC1.active() && !PC1.isEmpty() ? PC1.fieldByName("COTACAO").asLargeInt() : 0;
    return {QStringLiteral("PC1") + QString::number(PedidoMostrado()),
            QStringLiteral("CONTACAO") + QString::number(cotacao)};
}

// The supplier can be changed only while the order has no quotation number. With no record this is
// also true, so callers must check the editing state themselves, as UltimoFornecedor() does.
bool TCad_PC::FornecedorEditavel() const
{
    return !PC1.active() || PC1.isEmpty() || PC1.fieldByName("COTACAO").asLargeInt() == 0;
}

// Common path for showing orders: it swaps the header's condition, binds the parameters, opens the
// header and then makes sure the needed details are open.
void TCad_PC::abre(const QString &condicao, const QVariantMap &params)
{
    PC1.close();
    QStringList sql = QString::fromLatin1(kSelectPC1).split(u'\n');
    // The whole line is replaced, so the condition must bring its own WHERE, and params must hold
    // a value for each parameter it names.
    sql[2] = condicao;
    PC1.selectSql() = sql;
    for (auto it = params.begin(); it != params.end(); ++it)
        PC1.setParam(it.key(), it.value());
    PC1.open();
    // The lines and instalments follow the header; services and cost split open with their
    // tabs, and follow the header while their tab is the one shown.
    for (Dataset *d : {&PC2, &PC3})
        if (!d->active())
            d->open();
    // Under the commitment profile the cost split is needed even when its tab is hidden, so it
    // opens with the order.
    if ((PerfilDeEmpenho || m_rateioNaAba) && !PC4.active())
        PC4.open();
    if (m_servicosNaAba && !PC_SERVICOS.active())
        PC_SERVICOS.open();
    // The signals come last so that listeners find the header and its open details already on the
    // new order.
    emit registroMudou();
    emit totaisMudaram();
}

void TCad_PC::abre(qint64 numero)
{
    abre(QStringLiteral("WHERE PC1.NUMERO = :NUMERO_MOSTRADO"), {{QStringLiteral("NUMERO_MOSTRADO"), numero}});
}

// ---------------------------------------------------------------- header rules

std::optional<qint64> TCad_PC::prazoEntrega(qint64 fornecedor) const
{
    return numeroDaConsulta(QStringLiteral("SELECT PRAZOENTREGA FROM CADASTRO WHERE FORNECEDOR = :F"), {{"F", fornecedor}});
}

// Works out the delivery date of a new order from its date and the supplier's lead time: 10 March
// with 5 days gives 15 March at midnight. Both the date and the supplier call it on change, so it
// works whichever is filled first. A saved order keeps its delivery date, and without a lead time
// the field is left untouched.
void TCad_PC::prazoDeEntrega()
{
    if (PC1.state() != Dataset::State::Insert)
        return;
    const Field &data = PC1.fieldByName("DATA");
    const Field &fornecedor = PC1.fieldByName("CLIFOR");
    if (data.isNull() || fornecedor.isNull())
        return;
    if (const auto prazo = prazoEntrega(fornecedor.asLargeInt()))
        PC1.fieldByName("DATAENTR").setValue(QDateTime(data.asDateTime().date().addDays(*prazo), QTime(0, 0)));
}

// Refuses a supplier that is not registered, which the header's inner join would otherwise hide
// along with the order. A blank value passes here because the field is marked as required, and
// that rule covers it.
void TCad_PC::validaFornecedor(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT NOME, TIPOFRETE, PRAZO, FORMA, TELEFONE2, HTML FROM CADASTRO WHERE FORNECEDOR = :F"));
    q.setParam(QStringLiteral("F"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
}

// Sets up the header dataset: its SQL and key, the field attributes, then the handlers that run on
// insert, edit, delete, post and scroll. Field rules are attached to the fields themselves, so
// they also apply to values set from code.
void TCad_PC::instalaCabecalho()
{
    PC1.setObjectName(QStringLiteral("PC1"));
    PC1.setSelectSql(QString::fromLatin1(kSelectPC1));
    PC1.setTable(QStringLiteral("PC1"), QStringLiteral("NUMERO"));
    PC1.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_PC1"));
    PC1.setParam(QStringLiteral("NUMERO_MOSTRADO"), 0);
    // Reads one row by its key, with the same columns as kSelectPC1. A column added to one must be
    // added to the other, or it would go stale after a refresh.
    PC1.setRefreshSql(QStringLiteral("SELECT PC1.*, CADASTRO.NOME, CADASTRO.HTML, CADASTRO.EMAIL, CADASTRO.CGC, "
                                     "CADASTRO.TELEFONE2 FROM PC1 INNER JOIN CADASTRO ON CADASTRO.FORNECEDOR = "
                                     "PC1.CLIFOR WHERE PC1.NUMERO = :NUMERO"));
    for (const char *c : {"CLIFOR", "DATA"})
        PC1.addField(QLatin1String(c)).setRequired(true);
    PC1.addField(QStringLiteral("CLIFOR")).setDisplayLabel(QStringLiteral("Fornecedor"));
    PC1.addField(QStringLiteral("DATA")).setDisplayLabel(QStringLiteral("Data"));
    // Not for the user to type. COTACAO in particular decides whether the supplier may change and
    // whether a new order may be saved.
    for (const char *c : {"LIQUIDO", "DIFERENCA", "COTACAO"})
        PC1.addField(QLatin1String(c)).setReadOnly(true);
    PC1.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    PC1.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    aplicaFormatos();

    // The creator is also recorded as the last user to change the order, but DATAUSER2 stays empty
    // until the first edit, so the audit text shows no change date before then.
    PC1.onNewRecord.add(this, [this](Dataset &d) {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        d.fieldByName("DATA").setValue(hoje);
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("A_CODIGO1").setValue(usuario());
        for (const char *c : {"TOTAL", "DESCONTO", "IMPOSTO", "PARCELA", "ACRESCIMO"})
            d.fieldByName(c).setValue(0);
        d.fieldByName("DATAUSER1").setValue(hoje);
        d.fieldByName("OBSERVACAO").setValue(QStringLiteral(" "));
        Dataset &emp = m_dados.Empresas();
        // findField() is used so that a company record without this column, or with a null in it,
        // leaves the delivery place unset instead of stopping the new order.
        if (emp.active() && !emp.isEmpty())
            if (const Field *f = emp.findField("LOCALENTRAGA"); f && !f->isNull())
                d.fieldByName("LOCALENTREGA").setValue(f->asString());
    });
    // Runs before the dataset enters edit mode, so a refusal leaves the signed order unchanged;
    // deletion is guarded the same way below.
    PC1.beforeEdit.add(this, [this](Dataset &) { travaAssinado(); });
    PC1.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATAUSER2").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    });
    PC1.beforeDelete.add(this, [this](Dataset &) { travaAssinado(); });
    PC1.beforePost.add(this, [this](Dataset &) { AplicaFrete(); });

    PC1.addField(QStringLiteral("CLIFOR")).onValidate.add(this, [this](Field &f) { validaFornecedor(f); });
    // Fills the header from the supplier's record. The name, phone and site come from the join, so
    // they are copied by hand to show the new supplier before the order is saved and read again.
    PC1.addField(QStringLiteral("CLIFOR")).onChange.add(this, [this](Field &f) {
        if (f.isNull() || !PC1.isEditing())
            return;
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT NOME, TIPOFRETE, PRAZO, FORMA, TELEFONE2, HTML FROM CADASTRO "
                                "WHERE FORNECEDOR = :F"));
        q.setParam(QStringLiteral("F"), f.asLargeInt());
        q.open();
        if (q.eof())
            return;
        PC1.fieldByName("NOME").setValue(q.field(0).value());
        PC1.fieldByName("TELEFONE2").setValue(q.field(4).value());
        PC1.fieldByName("HTML").setValue(q.field(5).value());
        PC1.fieldByName("TIPOFRETE").setValue(q.field(1).value());
        const QString prazo = q.field(2).isNull() ? QString() : q.field(2).asString().trimmed();
        // Joins term and payment form with two spaces, so "30" and "BOLETO" give "30  BOLETO". The
        // result is cut to 40 characters, and a null term leaves just the leading spaces and the
        // form.
        PC1.fieldByName("PAG").setValue((prazo + QStringLiteral("  ") + q.field(3).asString().trimmed()).left(40));
        prazoDeEntrega();
    });
    PC1.addField(QStringLiteral("DATA")).onValidate.add(this, [this](Field &f) {
        // Only the day counts, so today's date passes at any hour. The default date of a new order
        // passes for the same reason.
        if (NaoCriaRetroativo && usuario() != 1 && !f.isNull() && f.asDateTime().date() < QDate::currentDate())
            recusa(Kind::Error, QStringLiteral("Você não esta autorizado a Gerar A.F.\rc/ data retroativa."));
    });
    PC1.addField(QStringLiteral("DATA")).onChange.add(this, [this](Field &) { prazoDeEntrega(); });
    PC1.addField(QStringLiteral("EMPENHO")).onValidate.add(this, [this](Field &f) { validaEmpenho(f); });
    struct Limite {
        const char *campo;
        int tamanho;
    };
    // Overlong text is shortened rather than refused: with a limit of 3, "ABCD" becomes "ABC".
    // Each handler captures its limit by value because the loop variable is gone by the time it
    // runs.
    for (const Limite l : {Limite{"TIPO", 12}, Limite{"TIPOFRETE", 3}, Limite{"STATUS", 25}})
        PC1.addField(QLatin1String(l.campo)).onValidate.add(this, [l](Field &f) {
            if (!f.isNull() && f.asString().size() > l.tamanho)
                f.setValue(f.asString().left(l.tamanho));
        });

    // The saved order is read again, committed, by the key its insert returned.
    PC1.setCommitAfterPost(true);
    PC1.afterPost.add(this, [this](Dataset &d) { MostraPedido(d.postedValue(QStringLiteral("NUMERO")).toLongLong()); });
    PC1.afterScroll.add(this, [this](Dataset &) { emit registroMudou(); });
}

// Last check before the header is written. The quotation rule applies only to a new order whose
// type starts with P and that has no quotation; saving changes to an existing order is not held
// back by it.
void TCad_PC::antesDeGravar()
{
    if (PC1.state() == Dataset::State::Insert && NaoGravaSemCotacao
        && PC1.fieldByName("COTACAO").asLargeInt() == 0
        && PC1.fieldByName("TIPO").asString().trimmed().startsWith(u'P'))
        recusa(Kind::Error, QStringLiteral("Você não esta autorizado a Gerar A.F. sem\rque haja a respectiva Cotação."));
    // Stamped after the check and on each save, so it holds the time of the latest save, not of
    // the creation.
    PC1.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
}

// ---------------------------------------------------------------- supplier shortcuts, audit

void TCad_PC::UltimoFornecedor()
{
    if (!PC1.isEditing() || !FornecedorEditavel())
        return;
    Dataset &fornec = m_dados.Fornec();
    if (!fornec.active() || fornec.isEmpty())
        return;
    // Setting the field runs the same validation and filling as a typed supplier, so name,
    // freight, payment terms and delivery date follow.
    PC1.fieldByName("CLIFOR").setValue(fornec.fieldByName("FORNECEDOR").value());
}

void TCad_PC::SiteFornecedor()
{
    if (!PC1.active() || PC1.isEmpty())
        return;
    const QString site = PC1.fieldByName("HTML").asString().trimmed();
    if (!site.isEmpty())
        AbreEnderecoNoSistema(site);
}

void TCad_PC::ImportaUltimaCondicao()
{
    if (!PC1.isEditing())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT PAG FROM PC1 WHERE CLIFOR = :F AND (PAG IS NOT NULL) AND NUMERO < :N"));
    q.setParam(QStringLiteral("F"), PC1.fieldByName("CLIFOR").asLargeInt());
    q.setParam(QStringLiteral("N"), PC1.fieldByName("NUMERO").asLargeInt());
    q.open();
    if (q.eof()) {
        Prompter::current().information(QStringLiteral("Condições anteriores inexistente"));
        return;
    }
    PC1.fieldByName("PAG").setValue(q.field(0).asString());
}

// Composes the audit message from two user codes and two dates, with a carriage return between the
// lines.
QString TCad_PC::TextoAuditoria()
{
    // User names are read through a different transaction from the order's. A code with no user
    // gives an empty name, so the message still appears.
    auto nome = [this](const char *campo) {
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), PC1.fieldByName(QLatin1String(campo)).asLargeInt());
        q.open();
        return q.eof() ? QString() : q.field(0).asString().trimmed();
    };
    auto data = [this](const char *campo) {
        const Field &f = PC1.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    return QStringLiteral("Responsável pela inclusão:") + nome("CODIGO") + QStringLiteral(".\rData da Inclusão:")
           + data("DATAUSER1") + QStringLiteral(".\rResponsável pela Ultima Alteração:") + nome("A_CODIGO1")
           + QStringLiteral(".\rData da Alteração:") + data("DATAUSER2");
}

void TCad_PC::Auditoria()
{
    if (PC1.active() && !PC1.isEmpty())
        Prompter::current().information(TextoAuditoria());
}

void TCad_PC::Ajuda()
{
    if (ajuda)
        ajuda(QStringLiteral("como fazer um pedido ou tomada de preço"));
}

// Delegates to the main constructor with the data object of the current system context, which must
// therefore be set before this one is used.
TCad_PC::TCad_PC(QObject *parent) : TCad_PC(*ContextoSistema::atual().dados, parent)
{
}
