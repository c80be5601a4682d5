// What the apportionment tab shows beside the ENTRA4 rows (the finance names, the read-only
// distribution by nature of operation), its finance lookups and the header's cost-centre key.

#include "receiving/TCad_Entrada.h"

#include "data/FieldType.h"

namespace {

// A nature-of-operation or department code as the finance tables key it; nothing for an
// empty or non-numeric one.
std::optional<qint64> codigoFinanceiro(const Field &f)
{
    if (f.isNull())
        return std::nullopt;
    // The whole trimmed text has to be a number: 12 with spaces around it passes, 1.5 gives
    // nothing.
    bool ok = false;
    const qint64 v = f.asString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

// Adds the name columns to Entra4 and defines the Distribuicao query. The fields CUSTOS, DEPTO and
// VALOR must already exist in Entra4, since their widths are set here.
void TCad_Entrada::montaDistribuicao()
{
    // As the labels show, CUSTOS holds the nature of operation and DEPTO the cost centre, which is
    // easy to read the other way round.
    Entra4.addCalculatedField(QStringLiteral("NomeCustos"), FieldType::String, 40)
        .setDisplayLabel(QStringLiteral("Descrição Nat. Op."));
    Entra4.addCalculatedField(QStringLiteral("NomeDepto"), FieldType::String, 40)
        .setDisplayLabel(QStringLiteral("Descrição Centro de Custos"));
    for (const auto &[campo, largura] : {std::pair{"CUSTOS", 14}, std::pair{"NomeCustos", 40}, std::pair{"DEPTO", 10},
                                         std::pair{"NomeDepto", 40}, std::pair{"VALOR", 14}})
        Entra4.fieldByName(QString::fromLatin1(campo)).setDisplayWidth(largura);
    // Names are looked up from the codes and not stored; a code that is empty or not a number
    // shows an empty name.
    Entra4.onCalcFields.add(this, [this](Dataset &ds) {
        const std::optional<qint64> custos = codigoFinanceiro(ds.fieldByName("CUSTOS"));
        const std::optional<qint64> depto = codigoFinanceiro(ds.fieldByName("DEPTO"));
        ds.fieldByName("NomeCustos").setValue(custos ? NomeCustos(*custos) : QString());
        ds.fieldByName("NomeDepto").setValue(depto ? NomeDepto(*depto) : QString());
    });

    Distribuicao.setObjectName(QStringLiteral("Distribuicao"));
    // Adds up the net value of the lines by the product's CONTAS. Lines of 100 and 50 under 7 and
    // one of 30 under 9 give 30 for 9, then 150 for 7. CCUSTO comes from the header and so does
    // not split the groups.
    Distribuicao.setSelectSql(QStringLiteral("SELECT E.CCUSTO, P.CONTAS, SUM(E2.LIQUIDO) AS TOTAL\n"
                                             "FROM ENTRA2 E2 INNER JOIN ENTRA1 E ON (E.NUMERO = E2.ENTRADA)\n"
                                             "INNER JOIN PRODUTOS P ON (P.NUMERO = E2.NUMERO)\n"
                                             "WHERE E2.ENTRADA = :NUMERO\n"
                                             "GROUP BY E.CCUSTO, P.CONTAS\n"
                                             "ORDER BY P.CONTAS DESC"));
    Distribuicao.setReadOnly(true);
    Distribuicao.setMaster(&Entra1);
    Distribuicao.addField(QStringLiteral("CCUSTO")).setDisplayLabel(QStringLiteral("C. Custos"));
    Distribuicao.addField(QStringLiteral("CONTAS")).setDisplayLabel(QStringLiteral("Nat. Oper."));
    Distribuicao.fieldByName("CONTAS").setDisplayWidth(11);
    Field &total = Distribuicao.addField(QStringLiteral("TOTAL"));
    total.setDisplayLabel(QStringLiteral("Total"));
    total.setDisplayFormat(QStringLiteral("#,##0.00"));
    Distribuicao.addCalculatedField(QStringLiteral("NOMENATUREZA"), FieldType::String, 40)
        .setDisplayLabel(QStringLiteral("Descrição da Natureza"));
    Distribuicao.fieldByName("NOMENATUREZA").setDisplayWidth(40);
    total.setDisplayWidth(14);
    // CONTAS is a nature of operation like CUSTOS above, so its name comes from the same
    // NomeCustos.
    Distribuicao.onCalcFields.add(this, [this](Dataset &ds) {
        const std::optional<qint64> contas = codigoFinanceiro(ds.fieldByName("CONTAS"));
        ds.fieldByName("NOMENATUREZA").setValue(contas ? NomeCustos(*contas) : QString());
    });
}

// Opens the lookup for a code column and puts the answer into the row, which stays in edit and is
// not saved here. Nothing happens without a hook, with the dataset closed or for another column.
void TCad_Entrada::GridCCustosConsulta(const QString &campo, bool botao)
{
    if (!consulta || !Entra4.active() || (campo != u"DEPTO" && campo != u"CUSTOS"))
        return;
    const std::optional<QVariant> escolhido = consulta(campo, {});
    if (!escolhido)
        return;
    // A row already being edited takes the answer itself. Otherwise an empty grid gets a new row,
    // and so does a double-click on DEPTO where VALOR is null; F1 there, or a double-click on
    // CUSTOS, edits the current row.
    if (!Entra4.isEditing()) {
        const bool semValor = Entra4.isEmpty() || Entra4.fieldByName("VALOR").isNull();
        if (Entra4.isEmpty() || (botao && campo == u"DEPTO" && semValor))
            Entra4.append();
        else
            Entra4.edit();
    }
    Entra4.fieldByName(campo).setValue(*escolhido);
}

// Looks up the header's cost centre, and works only while the header is being edited, so the key
// alone does not put it into edit.
void TCad_Entrada::DBEdit2KeyDown()
{
    if (!consulta || !Entra1.isEditing())
        return;
    const qint64 atual = Entra1.fieldByName("CCUSTO").asLargeInt();
    // A code of 0 counts as none, so the lookup then opens without an initial value.
    const std::optional<QVariant> escolhido = consulta(QStringLiteral("CCUSTO"), atual != 0 ? QVariant(atual) : QVariant());
    if (escolhido)
        Entra1.fieldByName("CCUSTO").setValue(*escolhido);
}
