// The quotation's product lines: what a new line gets, the product check, the rights on other
// users' lines and on closed or signed quotations, the quantity and price rules, the calculated
// columns (read in the lines' own select, one round trip for all of them), the live total,
// marking, and sorting by a column title.

#include "purchasing/TCad_Pedido.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/CasasDecimais.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/FuncoesDocumento.h"
#include "documento/QuantidadeLinha.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QHash>

#include <utility>

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;

// Appended to the refusal messages below to tell the user which right is lacking; the quotes are
// part of the shown text.
const QString kDireito = QStringLiteral("\"Gerar Pedidos de Compras\"");

// The order a column title sorts by; the measure and the balance columns do not sort.
const QHash<QString, QString> &ordensPorTitulo()
{
    // Keys are the grid titles exactly as shown, accents and dots included, so a renamed title
    // loses its entry and falls to the field-name lookup in OrdenaPor. An entry with several
    // columns carries %1 after each one but the last, because the direction is appended just once
    // at the end.
    static const QHash<QString, QString> o{
        {QStringLiteral("Descrição do Produto"), QStringLiteral("P.A_NOME")},
        {QStringLiteral("Nome do Fornecedor"), QStringLiteral("CADASTRO.NOME")},
        {QStringLiteral("Saldo Total"),
         QStringLiteral("(COALESCE(P.SALDO, 0) + COALESCE(P.SALDO1, 0) + COALESCE(P.SALDO2, 0) + COALESCE(P.SALDO3, 0))")},
        {QStringLiteral("Total"), QStringLiteral("(COALESCE(PEDIDOITEM.QTDEAUTORIZ, 0) * COALESCE(PEDIDOITEM.VALOR, 0))")},
        {QStringLiteral("Tipo Prod."), QStringLiteral("P.TIPO %1, G.A_NOME")},
        {QStringLiteral("ABC"), QStringLiteral("P.CLASSEABC")},
        {QStringLiteral("Codigo"), QStringLiteral("PEDIDOITEM.CODIGOMM")},
        {QStringLiteral("Solicitado"), QStringLiteral("PEDIDOITEM.SOLICITADO")},
        {QStringLiteral("Qtde Pedido"), QStringLiteral("PEDIDOITEM.QTDE")},
        {QStringLiteral("Autoriz."), QStringLiteral("PEDIDOITEM.QTDEAUTORIZ")},
        {QStringLiteral("Em Transito"), QStringLiteral("PEDIDOITEM.TRANSITO")},
        {QStringLiteral("Forn."), QStringLiteral("PEDIDOITEM.FORNECEDOR")},
        {QStringLiteral("Marca"), QStringLiteral("PEDIDOITEM.MARCA")},
        {QStringLiteral("Unitário"), QStringLiteral("PEDIDOITEM.VALOR")},
        {QStringLiteral("Depto"), QStringLiteral("PEDIDOITEM.DEPTO")},
        {QStringLiteral("Marcado"), QStringLiteral("PEDIDOITEM.MARCADO")},
        {QStringLiteral("Entrega"), QStringLiteral("PEDIDOITEM.ENTREGA")},
        {QStringLiteral("Recebido"), QStringLiteral("PEDIDOITEM.RECIBO")},
        {QStringLiteral("Cód. Sede"), QStringLiteral("P.CODPUBLICO")},
        {QStringLiteral("R$ Últ. Compra"), QStringLiteral("PRECOULTCOMPRA")},
    };
    return o;
}

// The text must end in its WHERE condition, since reabreLinhas appends a further AND and the ORDER
// BY to it. The inner joins drop a line whose product or measure is not found, while a line
// without group or supplier stays. PRECOULTCOMPRA takes the newest entry of type 1, the higher
// number winning on equal dates, and 0 if there is none. TOTALFORNEC sums the supplier's lines of
// the whole quotation, even while the list shows just the marked ones, and is null without a
// supplier or a minimum order.
const QString kSelectItens = QStringLiteral(
    "SELECT PEDIDOITEM.*, TRIM(P.CODPUBLICO) AS CODPUBLICO, P.A_NOME, P.SALDO, P.SALDO1, P.SALDO2, P.SALDO3,\n"
    " P.CONTAS, P.CLASSEABC, P.TIPO AS TIPOPRODUTO, P.COD_EMBALAGEM, G.BIONEXO, G.A_NOME AS NOMEGRUPO,\n"
    " CADASTRO.NOME, CADASTRO.PEDIDOMIN, M.NOME AS NOMEMEDIDA, 'P' AS TIPO,\n"
    " COALESCE((SELECT FIRST 1 E2.UNITARIO FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA\n"
    "   WHERE E2.NUMERO = PEDIDOITEM.CODIGOMM AND E1.TIPOENTRADA = '1' ORDER BY E1.DATA DESC, E1.NUMERO DESC), 0)\n"
    "   AS PRECOULTCOMPRA,\n"
    " (SELECT PS.SALDO FROM PRODSTOK PS WHERE PS.PRODUTO = PEDIDOITEM.CODIGOMM AND PS.STOK = :STOKSALDO)\n"
    "   AS SALDOCCUSTO,\n"
    " (SELECT SUM(PS.SALDO) FROM PRODSTOK PS JOIN ESTOQUE ES ON ES.ESTOQUE = PS.STOK\n"
    "   WHERE PS.PRODUTO = PEDIDOITEM.CODIGOMM) AS SALDOTOTAL,\n"
    " CASE WHEN PEDIDOITEM.FORNECEDOR IS NOT NULL AND CADASTRO.PEDIDOMIN IS NOT NULL THEN\n"
    "   (SELECT SUM(COALESCE(I2.VALOR, 0) * COALESCE(I2.QTDEAUTORIZ, 0)) FROM PEDIDOITEM I2\n"
    "     WHERE I2.PEDIDO = PEDIDOITEM.PEDIDO AND I2.FORNECEDOR = PEDIDOITEM.FORNECEDOR) END AS TOTALFORNEC\n"
    "FROM PEDIDOITEM\n"
    " JOIN PRODUTOS P ON P.NUMERO = PEDIDOITEM.CODIGOMM\n"
    " JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM\n"
    " LEFT JOIN GRUPO1 G ON G.A_GRUPO = P.GRUPO\n"
    " LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = PEDIDOITEM.FORNECEDOR\n"
    "WHERE PEDIDOITEM.PEDIDO = :NUMERO");

} // namespace

void TCad_Pedido::instalaItens()
{
    PedidoItem.setObjectName(QStringLiteral("PedidoItem"));
    // The same composition as in reabreLinhas, which replaces it with the current order and mark
    // filter before every reading of the lines.
    PedidoItem.setSelectSql(kSelectItens + QStringLiteral("\nORDER BY ") + m_ordem);
    PedidoItem.setTable(QStringLiteral("PEDIDOITEM"), QStringLiteral("NUMERO"));
    // addField is called again below for CODIGOMM and QTDE to set further properties, so these
    // calls and the later ones configure the same field.
    for (const char *c : {"PEDIDO", "CODIGOMM", "QTDE"})
        PedidoItem.addField(QLatin1String(c)).setRequired(true);
    PedidoItem.addField(QStringLiteral("CODIGOMM")).setDisplayLabel(QStringLiteral("Codigo"));
    PedidoItem.addField(QStringLiteral("QTDE")).setDisplayLabel(QStringLiteral("Qtde Pedido"));
    PedidoItem.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    PedidoItem.addField(QStringLiteral("PRECOULTCOMPRA")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Unit prices with the decimals they hold, the same in every row of their column: 0,0855
    // beside 78,0000, not beside 78.
    auto casasDosPrecos = [](Dataset &d) {
        CasasDecimais valor, ultima(2, Decimal::Scale);
        const Field &v = d.fieldByName("VALOR");
        const Field &u = d.fieldByName("PRECOULTCOMPRA");
        // The whole column has to be counted before a format is set, since a single row with more
        // decimals widens it for all rows. With 78 and 0.0855 both rows show four decimals.
        for (int r = 0, n = d.recordCount(); r < n; ++r) {
            valor.conta(d.valueAt(r, v));
            ultima.conta(d.valueAt(r, u));
        }
        d.fieldByName("VALOR").setDisplayFormat(valor.formato());
        d.fieldByName("PRECOULTCOMPRA").setDisplayFormat(ultima.formato());
    };
    PedidoItem.afterOpen.add(this, casasDosPrecos);
    // Needed besides afterOpen because a post inside a batch does not reopen the lines, so no open
    // would bring the formats up to date.
    PedidoItem.afterPost.add(this, casasDosPrecos);
    Field &total = PedidoItem.addCalculatedField(QStringLiteral("Total"), FieldType::Numeric);
    total.setDisplayFormat(QStringLiteral("#,##0.00"));
    PedidoItem.onCalcFields.add(this, [](Dataset &d) {
        // The total uses the authorised quantity, not the requested one, so a line nobody has
        // authorised yet adds nothing. Half-even rounding sends a tie to the even cent: 0.0845
        // times 10 is 0.845 and gives 0.84, while 0.0855 times 10 is 0.855 and gives 0.86.
        const Decimal t = d.fieldByName("VALOR").asDecimal()
                          * d.fieldByName("QTDEAUTORIZ").asDecimal();
        d.fieldByName("Total").setAsDecimal(t.rounded(2, Decimal::Rounding::HalfEven));
    });

    PedidoItem.onNewRecord.add(this, [this](Dataset &d) {
        // The department is settled in steps, the later ones overriding this one: first the fixed
        // 1, then the quotation's cost centre, then the cost centre of its stock. With CCUSTO 7
        // the line gets 7 even if 1 was written here. If no step applies, DEPTO is left unset.
        if (Depto1NasLinhas)
            d.fieldByName("DEPTO").setValue(1);
        d.fieldByName("NUMERO").setValue(0);
        d.fieldByName("PEDIDO").setValue(CotacaoMostrada());
        d.fieldByName("QTDE").setValue(1);
        d.fieldByName("SOLICITADO").setValue(1);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(AgoraAoSegundo());
        // Without the department column on screen the quotation's cost centre is not consulted,
        // and DEPTO keeps what the first step gave it.
        if (!DeptoVisivel)
            return;
        const int cc = int(Pedido.fieldByName("CCUSTO").asLargeInt());
        if (cc >= 1) {
            d.fieldByName("DEPTO").setValue(cc);
            return;
        }
        const int doEstoque = ccustoDoEstoque(int(Pedido.fieldByName("ESTOQUE").asLargeInt()));
        if (doEstoque >= 1)
            d.fieldByName("DEPTO").setValue(doEstoque);
    });
    // Stamps the last user and time as soon as editing begins; the creator stays in USER1, on
    // which the rights over the line depend.
    PedidoItem.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
    });

    PedidoItem.addField(QStringLiteral("CODIGOMM")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    PedidoItem.addField(QStringLiteral("DEPTO")).onValidate.add(this, [this](Field &f) { validaDepto(f); });
    LimitaQuantidade(PedidoItem, QStringLiteral("QTDE"), {.minimo = {}, .maximo = Decimal(999999999)});
    // The price is limited against both quantities, requested and authorised, because either one
    // can be multiplied by it and a change in any of the three fields can make the product too
    // large.
    LimitaTotalLinha(PedidoItem, QStringLiteral("QTDE"), QStringLiteral("VALOR"));
    LimitaTotalLinha(PedidoItem, QStringLiteral("QTDEAUTORIZ"), QStringLiteral("VALOR"));
    PedidoItem.addField(QStringLiteral("QTDE")).onValidate.add(this, [this](Field &) {
        // Only an existing line is protected: while it is being inserted the quantity is free.
        // ModQuantQtdePedido lifts the rule here and also opens the line itself to other users in
        // instalaGuardas, so the two checks have to be changed together.
        if (ModQuantQtdePedido || PedidoItem.state() != Dataset::State::Edit)
            return;
        if (PedidoItem.fieldByName("USER1").asLargeInt() != usuario())
            recusa(Kind::Error, QStringLiteral("Não é permitida a mudança da quantidade por usuário\rdiferente de quem "
                                               "solicitou o produto\rimpossível Alterar"));
    });
    PedidoItem.addField(QStringLiteral("SOLICITADO")).onChange.add(this, [this](Field &f) {
        // The copy runs one way, from SOLICITADO to QTDE, so a quantity typed afterwards stands
        // until SOLICITADO changes again. It writes through the field, where the quantity rules
        // above are attached.
        if (SolicitadoParaPedido && PedidoItem.isEditing())
            PedidoItem.fieldByName("QTDE").setValue(f.value());
    });
    PedidoItem.addField(QStringLiteral("VALOR")).onValidate.add(this, [this](Field &) {
        if (!PodeGerarPedidos)
            recusa(Kind::Warning, QStringLiteral("Atenção\rSem acesso a Colocar Valor"));
    });

    // A line, with what its rules wrote, is committed once, after the lines are read again (the
    // calculated columns of the other lines of its supplier change with it) and the grid
    // stands on the same line: a failure on the way leaves the line as it was.
    // Judged inside that unit on the quotation as stored and claimed there.
    InstalaGuardaDasLinhas(this, {.cabecalho = Pedido,
                                  .linhas = PedidoItem,
                                  .campoDaLinha = QStringLiteral("PEDIDO"),
                                  .guardado = CotacaoGuardada(),
                                  .julga =
                                      [this](AcaoDocumento acao, const QVariantMap &cabecalho, Dataset &) {
                                          // Estado supplies the line's creator, the user's rights
                                          // and the signature; the closed mark and the owner are
                                          // then replaced by the header values handed in, so the
                                          // rules judge the stored quotation and not what the
                                          // screen last read. The same rule list serves the screen
                                          // and this check.
                                          EstadoCotacao e = Estado();
                                          e.fechado =
                                              Convert::toString(cabecalho.value(QStringLiteral("FECHADO"))).trimmed() == u"S";
                                          e.dono = int(Convert::toInt64(cabecalho.value(QStringLiteral("CODIGO"))));
                                          return m_guardas.primeira(ParteDocumento::Linha, acao, e);
                                      },
                                  .aoComecar = false});
    auto depois = [this](Dataset &d) {
        // The posted number must be fetched before reabreLinhas closes the dataset; it is what
        // brings the cursor back to the line.
        const QVariant numero = d.postedValue(QStringLiteral("NUMERO"));
        // While a batch is running the rereading is left out here, and fimDoLote does it once for
        // the whole batch instead of once per line.
        if (m_lote.adia(numero))
            return;
        reabreLinhas();
        if (numero.isValid())
            PedidoItem.locate(QStringLiteral("NUMERO"), numero);
        emit totalMudou();
    };
    PedidoItem.afterPost.add(this, depois);
    PedidoItem.afterDelete.add(this, [this](Dataset &d) {
        // The deleted row has no key to return to, so the position is kept instead and cut to the
        // rows that remain. Deleting the fifth of five lines leaves the cursor on the fourth, and
        // an emptied list sets no position.
        const int linha = d.recNo();
        reabreLinhas();
        if (linha > 0 && !PedidoItem.isEmpty())
            PedidoItem.setRecNo(qMin(linha, PedidoItem.recordCount()));
        emit totalMudou();
    });
}

int TCad_Pedido::EstoqueDoSaldo() const
{
    // The quotation's own stock counts only when the cost centre is in use and filled in and
    // ESTOQUE is at least 1. In every other case, including no open quotation, the balance column
    // shows the stock in w_NumFarmacia.
    if (Pedido.active() && !Pedido.isEmpty() && CCustoVisivel
        && Pedido.fieldByName("CCUSTO").asLargeInt() >= 1) {
        const int e = int(Pedido.fieldByName("ESTOQUE").asLargeInt());
        if (e >= 1)
            return e;
    }
    return m_dados.w_NumFarmacia;
}

void TCad_Pedido::fimDoLote(const QVariant &numero)
{
    // Without a valid line number there is nothing to stand on, so neither the rereading nor the
    // signal takes place.
    if (!numero.isValid())
        return;
    reabreLinhas();
    PedidoItem.locate(QStringLiteral("NUMERO"), numero);
    emit totalMudou();
}

void TCad_Pedido::reabreLinhas()
{
    // Every reading of the lines goes through here, so the statement, the mark filter, the order
    // and both parameters always match the screen's current state. The cursor position is lost,
    // and callers that need it must restore it themselves.
    PedidoItem.close();
    QString sql = kSelectItens;
    if (SomenteMarcados)
        sql += QStringLiteral(" AND PEDIDOITEM.MARCADO = 'S'");
    // m_ordem enters the statement as plain SQL, so it must hold a valid ORDER BY list without the
    // keyword; an unknown column makes the open fail, which OrdenaPor catches.
    PedidoItem.setSelectSql(sql + QStringLiteral("\nORDER BY ") + m_ordem);
    PedidoItem.setParam(QStringLiteral("NUMERO"), CotacaoMostrada());
    PedidoItem.setParam(QStringLiteral("STOKSALDO"), EstoqueDoSaldo());
    PedidoItem.open();
}

void TCad_Pedido::validaProduto(Field &f)
{
    if (f.isNull())
        return;
    const qint64 produto = f.asLargeInt();
    // Read once and then kept for as long as the screen lives. A blank parameter is
    // indistinguishable from one not read yet, so it is read again at each check.
    if (xChecarPedidoPendenteCompras.isEmpty())
        xChecarPedidoPendenteCompras = LeParametroEmpresa(QStringLiteral("ChecarPedidoPendenteCompras")).trimmed();
    // Pending means that the product stands in a purchase order for which no goods entry exists.
    // This is only a warning: the product is still accepted.
    if (xChecarPedidoPendenteCompras == u"S"
        && numeroDaConsulta(QStringLiteral("SELECT FIRST 1 PC2.PEDIDOPC FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC\n"
                                   "WHERE PC2.NUMERO = :P AND NOT EXISTS (SELECT 1 FROM ENTRA1 E WHERE E.PEDIDO = PC1.NUMERO)"),
                    {{"P", produto}}))
        Prompter::current().warning(QStringLiteral(
            "Existem pedidos de compras já realizados e pendentes. Verifique na Aba Autorização de Fornecimento do "
            "cadastro deste produto os pedidos de compras pendentes."));
    // Limited to new lines, because a stored line being edited would find itself in the query. A
    // duplicate product is announced but allowed.
    if (PedidoItem.state() == Dataset::State::Insert
        && numeroDaConsulta(QStringLiteral("SELECT FIRST 1 NUMERO FROM PEDIDOITEM WHERE PEDIDO = :C AND CODIGOMM = :P"),
                    {{"C", CotacaoMostrada()}, {"P", produto}}))
        Prompter::current().warning(QStringLiteral("Produto já lançado no pedido"));
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT A_NOME, MARCA, ATIVO FROM PRODUTOS WHERE NUMERO = :P"));
    q.setParam(QStringLiteral("P"), produto);
    q.open();
    // From here on the checks do refuse, and the code below relies on recusa not returning, since
    // it reads the row found.
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Produto não Cadastrado!"));
    // Any value other than S counts as deactivated, a null or blank one included.
    if (q.field(2).asString().trimmed() != u"S")
        recusa(Kind::Information, QStringLiteral("Produto encontra-se desativado.\rDúvidas, entre em contato com o "
                                                 "setor\rdo Estoque"));
    // Name and brand are filled in at once so the grid shows them before the line is posted and
    // read again. MARCA is a column of the line, whereas A_NOME belongs to the product join.
    PedidoItem.fieldByName("A_NOME").setValue(q.field(0).value());
    PedidoItem.fieldByName("MARCA").setValue(q.field(1).value());
}

void TCad_Pedido::validaDepto(Field &f)
{
    const qint64 depto = f.asLargeInt();
    // Zero stands for no department and passes unchecked.
    if (depto == 0)
        return;
    // Departments are looked up through the finance transaction, not the one the lines use. If it
    // is not available the department cannot be confirmed and is refused with the same message as
    // an unknown one.
    Transaction *fin = m_dados.sgbd().TransFinanceiro();
    if (!fin)
        recusa(Kind::Error, QStringLiteral("Departamento não Cadastrado"));
    Query q(*fin);
    q.setSql(QStringLiteral("SELECT DEPTO FROM DEPARTAMENTO WHERE DEPTO = :D"));
    q.setParam(QStringLiteral("D"), depto);
    q.open();
    if (q.eof())
        recusa(Kind::Error, QStringLiteral("Departamento não Cadastrado"));
}

// ---------------------------------------------------------------- rights

const CabecalhoGuardado &TCad_Pedido::CotacaoGuardada()
{
    // FECHADO and CODIGO are the header columns that Estado and the line guard read from the
    // stored quotation. A rule that depends on another header column needs that column added to
    // this list as well, or its value will be missing from the map.
    static const CabecalhoGuardado c{QStringLiteral("PEDIDO"), QStringLiteral("NUMERO"),
                                     {QStringLiteral("FECHADO"), QStringLiteral("CODIGO")},
                                     QStringLiteral("Cotação nº %1 foi excluída em outra estação.\rImpossível alterar."),
                                     QStringLiteral("Cotação em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

TCad_Pedido::EstadoCotacao TCad_Pedido::Estado()
{
    EstadoCotacao e;
    // Set before the early return, so it is valid even when no quotation is open. Editing the
    // header withholds the permission.
    e.podeExcluirCotacao = Acoes && Acoes->direitos().PodeExcluir && !Pedido.isEditing();
    if (!Pedido.active() || Pedido.isEmpty())
        return e;
    e.numero = Pedido.fieldByName("NUMERO").asLargeInt();
    e.fechado = Pedido.fieldByName("FECHADO").asString().trimmed() == u"S";
    e.dono = int(Pedido.fieldByName("CODIGO").asLargeInt());
    // While the header is being inserted or edited, the values in the buffer are used as they are.
    if (Pedido.state() == Dataset::State::Browse && e.numero > 0) {
        // As stored now: another workstation may have closed or deleted the quotation since.
        const QVariantMap m = LeCabecalhoGuardado(Pedido.transaction(), CotacaoGuardada(), e.numero, false);
        e.fechado = Convert::toString(m.value(QStringLiteral("FECHADO"))).trimmed() == u"S";
        e.dono = int(Convert::toInt64(m.value(QStringLiteral("CODIGO"))));
    }
    // This is the creator of the line under the cursor, so the state holds for that line only and
    // must be taken anew after the cursor moves.
    if (PedidoItem.active() && !PedidoItem.isEmpty())
        e.criadorLinha = int(PedidoItem.fieldByName("USER1").asLargeInt());
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO, ASSINATURA3 FROM PC1 WHERE COTACAO = :C ORDER BY NUMERO"));
    q.setParam(QStringLiteral("C"), e.numero);
    q.open();
    // A signature of blanks counts as none. afAssinada is set only together with a signature,
    // which lets the edit rule test that number alone.
    if (!q.eof() && !q.field(1).isNull() && !q.field(1).asString().trimmed().isEmpty()) {
        e.afAssinada = q.field(0).asLargeInt();
        e.assinatura = q.field(1).asString().trimmed();
    }
    return e;
}

void TCad_Pedido::instalaGuardas()
{
    // Makes one closed-quotation rule per action, differing in the verb and the message kind. The
    // returned rule keeps the bare pointer, so the verb must be a string literal or other text
    // that lives as long as the rules.
    auto encerrada = [](const char *acao, Kind kind) {
        return [acao, kind](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (e.fechado)
                return Recusa(kind, QStringLiteral("impossível %1. Cotação encerrada.\rDuvidas, Consulte o C.P.D.")
                                        .arg(QLatin1String(acao)));
            return std::nullopt;
        };
    };
    // The rules of an action are asked in the order they are added and the first refusal is the
    // one shown, so their order decides which message the user sees. Adding a line takes the
    // general right or ownership of the quotation.
    m_guardas.de(Parte::Linha, Acao::Incluir)
        .add(encerrada("Incluir", Kind::Warning))
        .add([this](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (PodeGerarPedidos || e.dono == usuario())
                return std::nullopt;
            return Recusa(Kind::Warning, QStringLiteral("Atenção\rNão se pode alterar itens num processo de compra\r"
                                                        "aberto por outro usuário. Codigo do Usuario")
                                             + QString::number(e.dono) + u'\r'
                                             + QStringLiteral(" Para ter acesso é necessário acesso a ") + kDireito);
        });
    // Changing a line looks at who created that line, not at who owns the quotation. The signature
    // rule comes last and has no exception: even a user with the general right is stopped once
    // e.afAssinada is filled.
    m_guardas.de(Parte::Linha, Acao::Editar)
        .add(encerrada("Alterar", Kind::Warning))
        .add([this](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (PodeGerarPedidos || ModQuantQtdePedido || e.criadorLinha == usuario())
                return std::nullopt;
            return Recusa(Kind::Warning, QStringLiteral("Atenção\rNão se pode alterar itens incluidos por outros "
                                                        "usuários\rPara ter acesso é necessário acesso a ")
                                             + kDireito);
        })
        .add([](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (e.afAssinada == 0)
                return std::nullopt;
            return Recusa(Kind::Warning, QStringLiteral("Não é possivel modificar esta A.F. já assinada\rA.F:")
                                             + QString::number(e.afAssinada) + u'\r' + QStringLiteral("Assinado:")
                                             + e.assinatura);
        });
    // Deletion needs two things at once: the general right or being the line's creator, and also
    // the right to delete the quotation. The closed check comes after them, so a user without
    // rights is told of the missing right first.
    m_guardas.de(Parte::Linha, Acao::Excluir)
        .add([this](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (PodeGerarPedidos || e.criadorLinha == usuario())
                return std::nullopt;
            return Recusa(Kind::Warning, QStringLiteral("Atenção\rNão se pode alterar itens incluidos por outros "
                                                        "usuários.\r Para ter acesso é necessário acesso a ")
                                             + kDireito);
        })
        .add([](const EstadoCotacao &e) -> std::optional<Recusa> {
            if (e.podeExcluirCotacao)
                return std::nullopt;
            return Recusa(Kind::Warning, QStringLiteral("Você não tem acesso para excluir cotação."));
        })
        .add(encerrada("Excluir", Kind::Warning));
    // The state is handed over as a function so that it is computed when a rule is asked, not once
    // at installation.
    m_guardas.instala(Parte::Linha, PedidoItem, this, [this] { return Estado(); });
}

// ---------------------------------------------------------------- totals, marks, order

Decimal TCad_Pedido::TotalCotacao()
{
    const qint64 numero = CotacaoMostrada();
    if (numero == 0)
        return Decimal();
    Query q(transZelva());
    // Both sums become 0 when they have no rows, and the one-row table RDB$DATABASE guarantees a
    // result row even for a quotation without lines. Product lines count by authorised quantity: 3
    // at 12.50 plus one service at 40 gives 77.50.
    q.setSql(QStringLiteral(
        "SELECT CAST(COALESCE((SELECT SUM(COALESCE(I.QTDEAUTORIZ, 0) * COALESCE(I.VALOR, 0)) FROM PEDIDOITEM I\n"
        "  WHERE I.PEDIDO = :C), 0) AS NUMERIC(18,4)),\n"
        " CAST(COALESCE((SELECT SUM(COALESCE(S.QUANTIDADE, 0) * COALESCE(S.UNITARIO, 0)) FROM SERVICOS_AF S\n"
        "  WHERE S.AF = :C), 0) AS NUMERIC(18,4))\n"
        "FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("C"), numero);
    q.open();
    return q.field(0).asDecimal() + q.field(1).asDecimal();
}

Decimal TCad_Pedido::PedidoMinimo() const
{
    // Refers to the supplier of the current line, so the value changes as the cursor moves through
    // the grid.
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return Decimal();
    return PedidoItem.fieldByName("PEDIDOMIN").asDecimal();
}

bool TCad_Pedido::AbaixoDoMinimo(int linha)
{
    if (!PedidoItem.active() || linha < 0 || linha >= PedidoItem.rowCount())
        return false;
    const QVariant total = PedidoItem.valueAt(linha, PedidoItem.fieldByName("TOTALFORNEC"));
    const QVariant minimo = PedidoItem.valueAt(linha, PedidoItem.fieldByName("PEDIDOMIN"));
    // Without a supplier or a minimum order the comparison has no meaning and the line is not
    // flagged.
    if (total.isNull() || !total.isValid() || minimo.isNull() || !minimo.isValid())
        return false;
    // Strictly greater: with a minimum of 500, a supplier total of 499.99 is flagged and one of
    // exactly 500 is not.
    return Convert::toDecimal(minimo) > Convert::toDecimal(total);
}

void TCad_Pedido::MarcaLinha()
{
    if (!PedidoItem.active() || PedidoItem.isEmpty() || PedidoItem.fieldByName("CODIGOMM").isNull())
        return;
    // Any non-blank mark counts as marked already, so this method sets a mark but never removes
    // one.
    if (!PedidoItem.fieldByName("MARCADO").asString().trimmed().isEmpty())
        return;
    if (!Prompter::current().confirm(QStringLiteral("Deseja colocar o item como marcado?")))
        return;
    if (!PedidoItem.isEditing())
        PedidoItem.edit();
    PedidoItem.fieldByName("MARCADO").setValue(QStringLiteral("S"));
    // The post runs the usual steps after saving, so the lines are read again and the cursor
    // returns to this one.
    PedidoItem.post();
}

void TCad_Pedido::FiltraMarcados(bool somente)
{
    SomenteMarcados = somente;
    reabreLinhas();
    PedidoItem.first();
}

void TCad_Pedido::OrdenaPor(const QString &titulo)
{
    if (titulo == u"Medida" || titulo == u"Saldo Stok")
        return;
    QString ordem = ordensPorTitulo().value(titulo);
    if (ordem.isEmpty()) {
        // Any other column sorts by the line column of its field name, if the line has one.
        const Field *f = PedidoItem.findField(titulo);
        if (!f)
            return;
        ordem = QStringLiteral("PEDIDOITEM.") + f->fieldName();
    }
    // A second click on the same title turns the direction round; a different title starts
    // ascending.
    const bool descendente = titulo == m_ultimoTitulo ? !m_descendente : false;
    const QString direcao = descendente ? QStringLiteral(" DESC") : QString();
    // The direction must follow each column of the order. Descending, "P.TIPO %1, G.A_NOME"
    // becomes "P.TIPO DESC, G.A_NOME DESC"; a plain entry just gets it at the end.
    ordem = ordem.contains(QLatin1String("%1")) ? ordem.arg(direcao) + direcao : ordem + direcao;
    const QString anterior = m_ordem;
    m_ordem = ordem;
    try {
        reabreLinhas();
    } catch (const DbError &) {
        // The failed open left the lines closed, so the previous order is put back and they are
        // read again. This also covers a field that exists in the select but not in PEDIDOITEM.
        m_ordem = anterior;
        Prompter::current().warning(QStringLiteral("Não foi possível organizar pelo campo selecionado"));
        reabreLinhas();
        return;
    }
    // Remembered only after a successful sort, so a failed title does not affect the direction of
    // the next click.
    m_ultimoTitulo = titulo;
    m_descendente = descendente;
}

void TCad_Pedido::OrdenaLinhas(const QString &ordem, bool somenteMarcados)
{
    m_ordem = ordem;
    // Forgetting the last title makes the next click on any column start ascending, since this
    // order did not come from a title.
    m_ultimoTitulo.clear();
    m_descendente = false;
    SomenteMarcados = somenteMarcados;
    reabreLinhas();
}
