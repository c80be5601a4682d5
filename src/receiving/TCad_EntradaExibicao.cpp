/*
 * Turns the current entry into what the screen shows. DataSourceDataChange builds a fresh Exibicao
 * from the header, stores it in Mostrado and emits mudou, so the screen reads one finished state.
 * PageControl1Change runs the list of the selected page, using the query that montaEntradas must
 * have set up beforehand.
 */
#include "receiving/TCad_Entrada.h"

#include "core/Auditoria.h"

QString TCad_Entrada::TextoTipoEntrada(const QString &codigo) const
{
    const QString c = codigo.trimmed();
    // Empty text, longer text and codes without a case give an empty string, so an unknown type
    // shows as blank instead of raising an error.
    if (c.size() != 1)
        return {};
    switch (c.at(0).toLatin1()) {
    case '1': return QStringLiteral("1-Compra");
    case '2': return QStringLiteral("2-Receb. de Emprestimo");
    case '3': return QStringLiteral("3-Transferência");
    case '4': return QStringLiteral("4-Devolução Emprestimo");
    case '5': return QStringLiteral("5-Fracionado");
    case '6':
        // The letter stored in the entry is the same in both cases; the parameter changes just the
        // wording.
        return parametro(QStringLiteral("MudarOpcao6Entrada")) == u"S" ? QStringLiteral("6-Desconto")
                                                                          : QStringLiteral("6-Doação");
    case '7': return QStringLiteral("7-Consignados");
    case '8': return QStringLiteral("8-Comodato");
    case '9': return QStringLiteral("9-Ajuste no Estoque");
    case '0': return QStringLiteral("0-Troca");
    case 'P': return QStringLiteral("P-Transf. entre Projetos");
    case 'S': return QStringLiteral("S-Simples Remessa");
    case 'M': return QStringLiteral("M-Manipulação (Frac.)");
    case 'R': return QStringLiteral("R-Reentrada");
    default: return {};
    }
}

void TCad_Entrada::DataSourceDataChange()
{
    Exibicao e;
    // A first entry being inserted into an empty dataset still has values to show, hence the
    // isEditing test. With no entry at all, the default Exibicao clears the screen.
    if (Entra1.active() && (!Entra1.isEmpty() || Entra1.isEditing())) {
        auto t = [this](const char *c) { return Entra1.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        const QString tipo = t("TIPOENTRADA");
        e.tipo = TextoTipoEntrada(tipo);
        const QString destino = t("TIPO2");
        e.destinacao = destino == u"1"   ? QStringLiteral("1-Aplicação Direta")
                       : destino == u"2" ? QStringLiteral("2-Ressuprimento")
                                         : QString();
        // These flags switch parts of the screen by entry type: transporte for type 1, calculoCM
        // for type 3, the type that CalcCMUClick is meant for.
        e.transporte = tipo == u"1";
        e.calculoCM = tipo == u"3";
        e.expArquivo = t("PAG") == u"S";
        e.nfExportada = t("IMPORTADA") == u"S";
        e.estoque = t("STOK") + QStringLiteral(" - ") + t("NOMEESTOQUE");
        e.valorFrete = t("TIPOFRETE") != u"CIF";
    }
    Mostrado = e;
    emit mudou();
}

void TCad_Entrada::BotaoAuditoriaClick()
{
    auto t = [this](const char *c) { return Entra1.fieldByName(QString::fromLatin1(c)).displayText(); };
    MostraAuditoria(t("CODIGO"), t("A_CODIGO1"), t("DATAUSER1"), t("DATAUSER2"), t("IP"), t("VERSAO"), t("IP1"),
                    t("VERSAO1"));
}

// Defines the query, the columns and their labels without opening anything; PageControl1Change
// supplies the three parameters and opens it. A column added to the SELECT needs its pair in
// rotulos to get a label.
void TCad_Entrada::montaEntradas()
{
    Entradas.setObjectName(QStringLiteral("Entradas"));
    Entradas.setSelectSql(QStringLiteral(
        "SELECT E.NUMERO, E.NUMERONF, E.DATA, E.TIPOENTRADA, E.CLIFOR, C.NOME, E.TOTAL, E.TRAVA FROM ENTRA1 E "
        "LEFT JOIN CADASTRO C ON (C.FORNECEDOR = E.CLIFOR)\n"
        "WHERE E.STOK = :STOK AND E.DATA >= :INICIO AND E.DATA < :FIM\nORDER BY E.NUMERO DESC"));
    Entradas.setReadOnly(true);
    static const std::pair<const char *, const char *> rotulos[] = {
        {"NUMERO", "Entrada"}, {"NUMERONF", "Nota Fiscal"}, {"DATA", "Dt Recebimento"}, {"TIPOENTRADA", "Tipo"},
        {"CLIFOR", "Fornecedor"}, {"NOME", "Nome"},         {"TOTAL", "Total"},           {"TRAVA", "Travada"},
    };
    for (const auto &[campo, rotulo] : rotulos)
        Entradas.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    Entradas.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Entradas.fieldByName("TOTAL").setDisplayFormat(QStringLiteral("#,##0.00"));
}

void TCad_Entrada::PageControl1Change(const QString &pagina)
{
    // Each list is closed before the new page is looked at, so a page without a list leaves no
    // query open, and returning to a page reads its data again.
    Entradas.close();
    Pedidos.ListaPCItens.close();
    Pedidos.ListaPC.close();
    Pedidos.PedidosPendentes.close();
    TransferenciasPendentes.close();
    // Pages are recognised by their exact text, accents included, so a renamed tab must be changed
    // here too or its list stays closed.
    if (pagina == u"Lista Pedidos") {
        Pedidos.ListaPCBeforeOpen(ListaPedidosInicio, ListaPedidosFim);
        TransferenciasPendentesBeforeOpen();
        return;
    }
    if (pagina == u"Pedidos Pendêntes") {
        Pedidos.PedidosPendentes.open();
        return;
    }
    if (pagina != u"Entradas")
        return;
    Entradas.setParam(QStringLiteral("STOK"), NumEstoque);
    Entradas.setParam(QStringLiteral("INICIO"), EntradasInicio);
    // The query tests DATA < :FIM, so the day after the last one is passed: for a period ending
    // 31/03 the limit is 01/04, and the whole of 31/03 is included.
    Entradas.setParam(QStringLiteral("FIM"), EntradasFim.addDays(1));
    Entradas.open();
}
