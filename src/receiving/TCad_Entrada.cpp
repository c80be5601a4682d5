/*
 * Builds the stock-entry screen and reads the settings it runs by. The constructor wires what
 * needs no parameter: select statements, labels, guards, hooks, audit columns and the signals that
 * refresh the display. FormCreate then reads company and installation options, settles the type
 * list and date ranges and shows the last entry; FormActivate reads again what may differ at each
 * visit, rights included. Settings land in Mostra for what is visible and in Linhas for the line
 * rules, and both methods end by emitting mudou(). The helpers for parameters, user and minimum
 * date give empty answers without a ContextoSistema.
 */
#include "receiving/TCad_Entrada.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "receiving/TRelEntrada.h"

namespace {

// Must stay free of line breaks: montaEntra1 adds FROM as the second line and WHERE as the third,
// the one positioning replaces. E.* already brings a NUMERO, the entry's, so the supplier's own
// NUMERO comes as NRO.
const QString SelectEntra1 = QStringLiteral(
    "SELECT E.*, C.FORNECEDOR, C.NOME, C.FANTASIA, C.IBGE, C.HTML, C.EMAIL, C.TELEFONE, C.CGC, C.CPF, C.ENDERECO, "
    "C.NUMERO AS NRO, C.BAIRRO, C.CEP, C.UF, C.CIDADE, C.REFERC, C.ESTADUAL, C.CUSTOS, Estoque.A_NOME AS NOMEESTOQUE");

// A missing context or ini reads as an empty option, which FormCreate treats as not configured.
QString iniEntrada(const QString &chave)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().IniConfig())
        return {};
    return ContextoSistema::atual().IniConfig()->readString(QStringLiteral("entrada"), chave);
}

} // namespace

// The base receives references to Entra1 and Entra2 before either is constructed, so it may keep
// them but not use them in its own constructor. Members are initialised in the header's order,
// whatever the order written here: instalaGuardas() therefore runs before m_trZelva is bound and
// before NumEstoque exists, and must touch neither.
TCad_Entrada::TCad_Entrada(Transaction &trZelva, QObject *parent)
    : Documento(Entra1, {&Entra2}, {QStringLiteral("ENTRA1"), QStringLiteral("NUMERO"), QStringLiteral("GEN_ENTRA1")},
                parent),
      Entra1(trZelva, this), Entra2(trZelva, this), m_guardas(instalaGuardas()), Acoes(Entra1, this),
      Entradas(trZelva, this), m_trZelva(trZelva)
{
    // The line being edited is cancelled, else the header; the entry shown stays. Entering the
    // lines saves the header being typed first; a step saves the pending line first.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.destino = Politica::Destino::Fica;
    politica.gravaCabecalhoNasLinhas = true;
    politica.gravaLinhaAoNavegar = true;
    montaEntra1();
    montaEntra2();
    montaEntradas();
    montaParcelas();
    montaPaginasInferiores();
    montaTransferencias();
    // Without a context the number stays empty, and estoque() then finds no stock.
    if (ContextoSistema::existe())
        NumEstoque = ContextoSistema::atual().EstoqueAtual.trimmed();

    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.textos.confirmaExclusao = QStringLiteral("Deseja apagar o Registro?");
    // The suffix 1 is no guide to which stamp a column holds: DATAUSER1 is the creation date,
    // while A_CODIGO1, IP1 and VERSAO1 belong to the last change, whose date is DATAUSER2.
    Acoes.colunas.usuarioCriacao = QStringLiteral("CODIGO");
    Acoes.colunas.dataCriacao = QStringLiteral("DATAUSER1");
    Acoes.colunas.ipCriacao = QStringLiteral("IP");
    Acoes.colunas.versaoCriacao = QStringLiteral("VERSAO");
    Acoes.colunas.usuarioModificacao = QStringLiteral("A_CODIGO1");
    Acoes.colunas.dataModificacao = QStringLiteral("DATAUSER2");
    Acoes.colunas.ipModificacao = QStringLiteral("IP1");
    Acoes.colunas.versaoModificacao = QStringLiteral("VERSAO1");
    ligaAcoes(Acoes);
    Acoes.auditoria = [this] { BotaoAuditoriaClick(); };
    Acoes.setVisivel(AcoesCadastro::BuscaNome, false);

    // A move to another row and a reset of the dataset both lead to the same refresh, so
    // DataSourceDataChange has to bear being run more than once for one step.
    connect(&Entra1, &Dataset::currentRowChanged, this, [this] { DataSourceDataChange(); });
    connect(&Entra1, &Dataset::reset, this, [this] { DataSourceDataChange(); });
    // A new header's defaults and a changed type reach the screen as they are written.
    connect(&Entra1, &Dataset::rowChanged, this, [this](int linha) {
        // A change written to a row other than the current one leaves the display alone.
        if (linha == Entra1.currentRow())
            DataSourceDataChange();
    });
}

// The closing is done in the body, while all members are still alive: Entra1's signals lead back
// into this object. The lines are closed before the header they are a detail of.
TCad_Entrada::~TCad_Entrada()
{
    Pedidos.ListaPCItens.close();
    Pedidos.ListaPC.close();
    Pedidos.PedidosPendentes.close();
    Entradas.close();
    Entra2.close();
    Entra1.close();
}

void TCad_Entrada::montaEntra1()
{
    Entra1.setObjectName(QStringLiteral("Entra1"));
    // GEN_ID with step 0 reads the generator without advancing it, so the first WHERE asks for the
    // entry with the last number drawn. The inner join leaves out an entry whose supplier has no
    // CADASTRO row; the left join keeps one whose stock is unknown, with NOMEESTOQUE null.
    Entra1.setSelectSql(SelectEntra1
                        + QStringLiteral("\nFROM Entra1 E INNER JOIN CADASTRO C ON  (E.CLIFOR=C.FORNECEDOR) LEFT JOIN "
                                         "Estoque ON (Estoque.ESTOQUE=E.STOK)\n"
                                         "WHERE E.NUMERO = (SELECT GEN_ID( GEN_ENTRA1, 0) FROM RDB$DATABASE )\n"
                                         "ORDER BY E.NUMERO\nASC"));
    Entra1.setTable(QStringLiteral("ENTRA1"), QStringLiteral("NUMERO"));
    Entra1.setCommitAfterPost(true);

    struct Rotulo {
        const char *campo;
        const char *rotulo;
        bool obrigatorio;
    };
    // The fields fetched by name further down for formats and rules are all created from this
    // table, so a row may only go together with its uses below. The field names are plain ASCII;
    // the labels carry accents and are read as UTF-8.
    static const Rotulo rotulos[] = {
        {"NUMERO", "Número", true},          {"CLIFOR", "Fornecedor", true},
        {"DATA", "Data NF", true},           {"CCUSTO", "Centro de Custo", true},
        {"TIPOENTRADA", "Tipo", true},       {"CODIGO", "Usuário", true},
        {"A_CODIGO1", "Usuário", true},      {"DATAENTR", "Data da Entrada", false},
        {"NUMERONF", "Nota Fiscal", false},  {"TIPO2", "Destinação", false},
        {"PEDIDO", "Pedido Compra", false},  {"TIPOFRETE", "Tipo de Frete", false},
        {"HORA", "Hora", false},             {"STOK", "Estoque", false},
    };
    for (const Rotulo &r : rotulos) {
        Field &f = Entra1.addField(QString::fromLatin1(r.campo));
        f.setDisplayLabel(QString::fromUtf8(r.rotulo));
        f.setRequired(r.obrigatorio);
    }
    Entra1.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy ddd"));
    Entra1.fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:nn"));
    for (const char *valor : {"TOTAL", "IMPOSTO", "DESCONTO", "LIQUIDO", "PARCELA", "DIFERENCA", "VALORFRETE"})
        Entra1.addField(QString::fromLatin1(valor)).setDisplayFormat(QStringLiteral("#,##0.00"));

    Entra1.afterInsert.add(this, [this](Dataset &ds) { Entra1AfterInsert(ds); });
    Entra1.afterEdit.add(this, [this](Dataset &ds) { Entra1AfterEdit(ds); });
    Entra1.beforePost.add(this, [this](Dataset &ds) { Entra1BeforePost(ds); });
    Entra1.afterPost.add(this, [this](Dataset &ds) { Entra1AfterPost(ds); });
    // A deletion runs the same handler as a save, so Entra1AfterPost must not assume that the row
    // still exists.
    Entra1.afterDelete.add(this, [this](Dataset &ds) { Entra1AfterPost(ds); });
    Entra1.fieldByName("CLIFOR").onValidate.add(this, [this](Field &f) { Entra1CLIFORValidate(f); });
    Entra1.fieldByName("NUMERONF")
        .onValidate.add(this, [this](Field &f) { Entra1NUMERONFValidate(f); });
    Entra1.fieldByName("DATA").onValidate.add(this, [this](Field &f) { Entra1DATAValidate(f); });
    Entra1.fieldByName("CCUSTO").onValidate.add(this, [this](Field &f) { Entra1CCUSTOValidate(f); });
    Entra1.fieldByName("TIPOENTRADA")
        .onValidate.add(this, [this](Field &f) { Entra1TIPOENTRADAValidate(f); });
    Entra1.fieldByName("DATAENTR")
        .onValidate.add(this, [this](Field &f) { Entra1DATAENTRValidate(f); });
    // Hooked to onChange, unlike the rules above, although the handler's name ends in Validate.
    Entra1.fieldByName("TIPOFRETE")
        .onChange.add(this, [this](Field &f) { Entra1TIPOFRETEValidate(f); });
}

void TCad_Entrada::montaEntra2()
{
    Entra2.setObjectName(QStringLiteral("Entra2"));
    // NUMERO has two meanings here: E2.NUMERO is the line's product, while :NUMERO is the entry's
    // number, filled from the master Entra1 and matched with E2.ENTRADA. The left join keeps a
    // line whose product is not in PRODUTOS, with an empty name.
    Entra2.setSelectSql(QStringLiteral("SELECT E2.*, P.A_NOME FROM ENTRA2 E2 LEFT JOIN PRODUTOS P ON (P.NUMERO = "
                                       "E2.NUMERO)\nWHERE E2.ENTRADA = :NUMERO\nORDER BY E2.SEQUENCIA"));
    Entra2.setTable(QStringLiteral("ENTRA2"), QStringLiteral("SEQUENCIA"));
    Entra2.setCommitAfterPost(true);
    // A line and what its saving writes after it (the product's and the stock's last purchase,
    // the header's totals, the sanitary log) are committed once, or not at all, judged inside
    // that unit on the entry as stored (another workstation may have locked or deleted it).
    InstalaGuardaDasLinhas(this, {.cabecalho = Entra1,
                                  .linhas = Entra2,
                                  .campoDaLinha = QStringLiteral("ENTRADA"),
                                  .guardado = EntradaGuardada(),
                                  .julga =
                                      [this](AcaoDocumento acao, const QVariantMap &cabecalho, Dataset &) {
                                          return Guardas().primeira(ParteDocumento::Linha, acao,
                                                                    EstadoDe([&cabecalho](const char *nome) {
                                                                        // A column the map lacks gives an invalid QVariant
                                                                        // instead of an error, so a column newly read by
                                                                        // EstadoDe must also be among those of the stored
                                                                        // header.
                                                                        return cabecalho.value(QString::fromLatin1(nome));
                                                                    }, true));
                                      },
                                  .aoComecar = false});
    Entra2.setMaster(&Entra1);
    static const std::pair<const char *, const char *> rotulos[] = {
        {"SEQUENCIA", "Rastreamento"}, {"NUMERO", "Código"}, {"A_NOME", "Produto"}, {"QUANTIDADE", "Quant."},
        {"FATOR", "Fator"},            {"UNITARIO", "Unitário"}, {"LOTE", "Lote"}, {"VALIDADE", "Validade"},
    };
    for (const auto &[campo, rotulo] : rotulos)
        Entra2.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    Entra2.fieldByName("VALIDADE").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // A line is judged on its own entry: the one shown, or the one a transfer is being taken
    // into.
    Guardas().instala(ParteDocumento::Linha, Entra2, this, [this] {
        // m_entradaImportada is 0 except while a transfer's lines are being written. During that
        // time the target entry is read as stored, without claiming it (false); otherwise the
        // entry shown is judged.
        return m_entradaImportada > 0 ? EstadoGuardado(m_entradaImportada, false) : Estado();
    });
    // Comes after the guards are installed, so that the lines' own rules are hooked behind them.
    montaLinhas();
}

void TCad_Entrada::montaLinhas()
{
    // Hooks the lines' own rules first; the handlers for the totals below have to be added after
    // them.
    Linhas.monta();
    // The totals last: they read the header and the lines again, which the rollback of a
    // failed write of the line's own rules could not take back on the screen.
    Entra2.afterPost.add(this, [this](Dataset &ds) {
        // Taken before the totals, which may read the lines again and leave the grid on another
        // row.
        const QVariant sequencia = ds.postedValue(QStringLiteral("SEQUENCIA"));
        // Reading the header again reads every line again, and finding the line fetches them
        // all: a batch does both once, at its end.
        if (m_lote.adia(sequencia))
            return;
        CalculaTotaisEntrada();
        // Puts the grid back on the line just saved. Skipped when the lines were closed, when the
        // key is unknown, or when a line is already in edit again, which a move would disturb.
        if (Entra2.active() && sequencia.isValid() && !Entra2.isEditing())
            Entra2.locate(QStringLiteral("SEQUENCIA"), sequencia);
    });
    // Unlike a save, a deletion does not ask m_lote: the totals are worked out at once, even
    // within a batch.
    Entra2.afterDelete.add(this, [this](Dataset &) { CalculaTotaisEntrada(); });
}

// Needs a running ContextoSistema with its sgbd set, since neither is checked here; on a bare
// transaction use the other constructor.
TCad_Entrada::TCad_Entrada(QObject *parent) : TCad_Entrada(ContextoSistema::atual().sgbd->TransZelva(), parent)
{
}

std::vector<ItemListaEntrada> TCad_Entrada::ListaMotivosCompra() const
{
    return MotivosCompra(m_trZelva);
}

std::vector<ItemListaEntrada> TCad_Entrada::ListaFormasPagamento() const
{
    return FormasPagamento(m_trZelva);
}

std::unique_ptr<TRelEntrada> TCad_Entrada::RelatorioEntrada() const
{
    // A new report for each call, owned by the caller. It takes the running system's data, so a
    // ContextoSistema must exist.
    return std::make_unique<TRelEntrada>(m_trZelva, ContextoSistema::atual().dados);
}

// ---------------------------------------------------------------- helpers

QString TCad_Entrada::usuario() const
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

bool TCad_Entrada::usuarioMestre() const
{
    // User code 1 is the master. Without a context the code is empty, so nobody is.
    return usuario() == u"1";
}

QString TCad_Entrada::parametro(const QString &nome) const
{
    // Outside a running system the answer is empty, so every option tested against "S" is off.
    return ContextoSistema::existe() ? LeParametroEmpresa(nome).trimmed() : QString();
}

QString TCad_Entrada::parametroUsuario(const QString &nome) const
{
    return ContextoSistema::existe() ? LeParametroUsuario(nome, QStringLiteral("NADA")).trimmed() : QString();
}

QVariant TCad_Entrada::estoque(const QString &coluna) const
{
    Query q(m_trZelva);
    // A column name cannot be a bound parameter, so it is put into the text; pass only names fixed
    // in the code. The stock number is bound.
    q.setSql(QStringLiteral("SELECT %1 FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE").arg(coluna));
    bool ok = false;
    const int numero = NumEstoque.toInt(&ok);
    // A NumEstoque that is no number is searched as -1, which is meant to match no row, so the
    // result is a null value rather than an error.
    q.setParam(QStringLiteral("ESTOQUE"), ok ? numero : -1);
    return q.singleValue();
}

QDate TCad_Entrada::dataMinimaEmpresa() const
{
    // A null date means that no minimum is known: no context, no DATASTOKENTRADA column, no
    // company row or an empty value. The shared company dataset is opened when needed and left
    // open.
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return {};
    Dataset &empresas = ContextoSistema::atual().dados->Empresas();
    if (!empresas.active())
        empresas.open();
    Field *f = empresas.findField("DATASTOKENTRADA");
    return f && !empresas.isEmpty() ? f->asDate() : QDate();
}

bool TCad_Entrada::aceitaNegativo() const
{
    // Only exactly "N" refuses negative balances; an empty or any other value accepts them, as
    // does running without a context.
    return !ContextoSistema::existe() || ContextoSistema::atual().AceitaSaldoNegativo != u"N";
}

// ---------------------------------------------------------------- creation and activation

void TCad_Entrada::FormCreate()
{
    DeixaPassarAlteracao = false;
    // A missing row, a null and a text that is no number all become 0 and take the second branch.
    // With 4 places the format becomes "#,##0.0000", and FormatoPreco keeps it; in the second
    // branch FormatoPreco stays as it was.
    const int casas = estoque(QStringLiteral("CASADECIMAL")).toString().trimmed().toInt();
    if (casas > 0) {
        FormatoPreco = QStringLiteral("#,##0.") + QString(casas, u'0');
        for (const char *c : {"PRECOCOMPRA", "UNITARIO", "LIQUIDO"})
            Entra2.fieldByName(QString::fromLatin1(c)).setDisplayFormat(FormatoPreco);
    } else {
        // A stock without decimal places still shows money as money: a line total in cents,
        // a unit price with its cents and up to two places more (a tablet may cost 0,0855).
        for (const char *c : {"PRECOCOMPRA", "UNITARIO"})
            Entra2.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("#,##0.00##"));
        Entra2.fieldByName("LIQUIDO").setDisplayFormat(QStringLiteral("#,##0.00"));
    }

    // Of this group, only localizaProduto and LocalFisico are read again by FormActivate; the
    // others keep the value found here.
    Linhas.LogSanitaria = parametro(QStringLiteral("LOGSANITARIA"));
    Linhas.cc11 = parametro(QStringLiteral("checaSaldoNoDiaSaida"));
    TransferenciacomValor = parametro(QStringLiteral("TransferenciacomValor"));
    Linhas.xlocalizaProduto = parametro(QStringLiteral("localizaProduto"));
    xLocalFisico = parametro(QStringLiteral("LocalFisico"));
    Linhas.xconferencia = parametro(QStringLiteral("conferencia"));

    // The character before the dash is the code, so each item needs one of its own.
    TiposEntrada = {QStringLiteral("1-Compra"),
                    QStringLiteral("2-Receb. de Emprestimo"),
                    QStringLiteral("3-Transferência"),
                    QStringLiteral("4-Devolução de Emprestimo"),
                    QStringLiteral("5-Fracionado"),
                    QStringLiteral("6-Doação"),
                    QStringLiteral("7-Consignados"),
                    QStringLiteral("8-Comodato"),
                    QStringLiteral("9-Ajuste no Estoque"),
                    QStringLiteral("0-Troca"),
                    QStringLiteral("P-Transf. Entre Projetos"),
                    QStringLiteral("S-Simples Remessa"),
                    QStringLiteral("K-Kits"),
                    QStringLiteral("M-Manipulação (Frac.)"),
                    QStringLiteral("R-Reentrada")};
    // Installation options come from config.ini [entrada].
    if (PersonalizacaoTiposReduzidos.isEmpty())
        PersonalizacaoTiposReduzidos = iniEntrada(QStringLiteral("personalizacaotiposreduzidos")).trimmed();
    // A list set before FormCreate wins over config.ini. The parts are neither trimmed nor
    // stripped of punctuation, yet are compared with the company's number reduced to digits, so
    // each must be written as digits only, with no space after the comma.
    if (CnpjsFormaPagamentoObrigatoria.isEmpty())
        CnpjsFormaPagamentoObrigatoria =
            iniEntrada(QStringLiteral("cnpjformapagamento")).split(u',', Qt::SkipEmptyParts);
    // The test for an empty option matters: without it, an option not configured would equal a
    // parameter not set, and the list would be shortened.
    if (!PersonalizacaoTiposReduzidos.isEmpty()
        && parametro(QStringLiteral("PersonalizacaoEstoque")) == PersonalizacaoTiposReduzidos) {
        // Items are removed by their whole text, so these must match the list above letter for
        // letter; 15 types become 11.
        for (const char *t : {"0-Troca", "9-Ajuste no Estoque", "8-Comodato", "5-Fracionado"})
            TiposEntrada.removeAll(QString::fromUtf8(t));
    }

    // Both periods end today: the orders list reaches back 60 days, the entries list 30.
    ListaPedidosFim = EntradasFim = QDate::currentDate();
    ListaPedidosInicio = ListaPedidosFim.addDays(-60);
    EntradasInicio = EntradasFim.addDays(-30);

    Mostra.gerarEstoque = Linhas.xconferencia == u"S";
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        Dataset &empresas = ContextoSistema::atual().dados->Empresas();
        if (!empresas.active())
            empresas.open();
        Field *tipo = empresas.findField("TIPOEMPRESA");
        Linhas.codPublico = Mostra.codPublico = tipo && tipo->asString().trimmed() == u"4";
        Field *cgc = empresas.findField("CNPJ");
        const QString digitos = cgc ? SoDigitos(cgc->asString()) : QString();
        // A company without a tax number is never obliged to give a payment form.
        FormaPagamentoObrigatoria = !digitos.isEmpty() && CnpjsFormaPagamentoObrigatoria.contains(digitos);
    }
    // Outside the block above, so that a value set beforehand still shows when there is no company
    // data.
    Mostra.formaPagamento = FormaPagamentoObrigatoria;

    // Showing an entry runs DataSourceDataChange through the signals connected in the constructor,
    // so the price formats and line settings are put in place first.
    VaiParaUltimo();

    Mostra.cancelaTransferencia = true;
    // The master user, or a screen without company data, keeps the button; for others any one of
    // the four rights is enough.
    if (!usuarioMestre() && ContextoSistema::existe() && ContextoSistema::atual().dados) {
        const auto d = DireitosDoPrograma(QStringLiteral("Cancelar transfência pendente"));
        Mostra.cancelaTransferencia = d.PodeIncluir || d.PodeAlterar || d.PodeExcluir || d.PodeImprimir;
    }
    // Only the text changes: the code stays 6, so entries already stored with it keep their type.
    if (parametro(QStringLiteral("MudarOpcao6Entrada")) == u"S") {
        for (QString &t : TiposEntrada)
            if (t.startsWith(u'6'))
                t = QStringLiteral("6-Desconto");
    }
    Mostra.valorTotalNF = parametro(QStringLiteral("ChecarValorTotalEntrada")) == u"S";
    emit mudou();
}

// Run at each activation, after FormCreate: it refreshes rights and display options without moving
// from the entry shown.
void TCad_Entrada::FormActivate()
{
    Linhas.buscalote = true;
    xSoComPedido = parametro(QStringLiteral("SoComPedido"));
    Linhas.xchecaValorTransEntrada = parametro(QStringLiteral("checaValorTransEntrada"));
    Linhas.xchecarValorZeradoEntrada = parametro(QStringLiteral("checarValorZeradoEntrada"));
    Acoes.setDireitos(DireitosDoPrograma(QString::fromLatin1(Programa)));
    Mostra.natOper = parametro(QStringLiteral("verCentroCustos")) == u"S";
    Mostra.centroCusto = parametro(QStringLiteral("verNaturezaOP")) == u"S";
    Linhas.xlocalizaProduto = parametro(QStringLiteral("localizaProduto"));
    xLocalFisico = parametro(QStringLiteral("LocalFisico"));
    Mostra.localizacao = Linhas.xlocalizaProduto == u"S";
    Mostra.localFisico = xLocalFisico == u"S";
    Mostra.calcEntrada = parametro(QStringLiteral("MostraCalcEntrada")) == u"S";
    // Read for the user, not for the company as the options above.
    Mostra.destravar = parametroUsuario(QStringLiteral("DesbEntradaImp")) == u"S";
    emit mudou();
}
