/*
 * Loads one billing item and what the query screen shows with it, through six read-only datasets
 * on the billing transaction. The constructor fixes their SQL; Load closes them, binds the item
 * number and reopens them in a set order, because the list of presentations is filtered by a code
 * read from the item just opened. The description methods then search the open lists for the
 * item's codes and give an empty string when nothing matches. BuscaPorCodigo is the interactive
 * way into the same Load.
 */
#include "purchasing/TMMPreco.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"

namespace {

// Appended straight after a table name, so the leading line break is what keeps WHERE apart from
// it.
const QString kHistorico = QStringLiteral("\nWHERE CODIGOMM =  :CODIGOMM\nORDER BY DATA DESC");

} // namespace

TMMPreco::TMMPreco(TDados &dados, QObject *parent)
    : QObject(parent), MatMed(dados.sgbd().TransFatura(), this), MatMedP(dados.sgbd().TransFatura(), this),
      MatMedPG(dados.sgbd().TransFatura(), this), Medicamentos(dados.sgbd().TransFatura(), this),
      Apresentacoes(dados.sgbd().TransFatura(), this), Laboratorios(dados.sgbd().TransFatura(), this)
{
    for (Dataset *d : {&MatMed, &MatMedP, &MatMedPG, &Medicamentos, &Apresentacoes, &Laboratorios})
        d->setReadOnly(true);
    MatMed.setSelectSql(QStringLiteral(
        "Select codigomm, a_nome, a_codamb, MED_CODI, APR_CODI, LABOBRAS, TISSBRAS, MED_CODIG, APR_CODIG, LABOBRASG, "
        "TISSBRASG , SIMPRO, A_ATIVO, BRASINDICEG, BRASINDICE from MatMed\n"
        "where matmed.codigomm = :codigomm"));
    MatMedP.setSelectSql(QStringLiteral("SELECT * FROM MATMEDP") + kHistorico);
    MatMedPG.setSelectSql(QStringLiteral("SELECT * FROM MATMEDPG") + kHistorico);
    Medicamentos.setSelectSql(QStringLiteral("select MED_CODI, MED_DESC, MED_SOLU from BRASINDICE1\nORDER BY MED_DESC"));
    // The left join keeps a price row whose presentation has no row in BRASINDICE2; its APR_DESC
    // is then null.
    Apresentacoes.setSelectSql(QStringLiteral(
        "SELECT BrasIndice3.PRE_APRE, BrasIndice2.APR_DESC, BrasIndice3.PRE_DATA, BrasIndice3.PRE_EX1, "
        "BrasIndice3.PRE_EX2\n"
        "FROM BRASINDICE3 BrasIndice3\n"
        "LEFT JOIN BRASINDICE2 BrasIndice2 ON BrasIndice2.APR_CODI = BrasIndice3.PRE_APRE\n"
        "WHERE BrasIndice3.PRE_MEDI = :MED_CODI\n"
        "ORDER BY BrasIndice2.APR_DESC"));
    // The cast makes LAB_CODI an integer column, matching the int that NomeLaboratorio passes to
    // locate.
    Laboratorios.setSelectSql(QStringLiteral(
        "SELECT Cast(Labora.LAB_CODI as Integer) LAB_CODI, Labora.LAB_DESC FROM LABORA Labora\nORDER BY LAB_DESC"));
    for (Dataset *d : {&MatMedP, &MatMedPG}) {
        d->addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        d->addField(QStringLiteral("PRECO")).setDisplayFormat(QStringLiteral("0.000"));
        d->addField(QStringLiteral("BRASINDICE")).setDisplayLabel(QStringLiteral("Edição"));
    }
}

void TMMPreco::Load(qint64 codigomm)
{
    // All six close before the first one reopens. If an open throws halfway, the later lists stay
    // closed and the description methods answer empty instead of mixing in the previous item.
    for (Dataset *d : {&MatMed, &MatMedP, &MatMedPG, &Medicamentos, &Apresentacoes, &Laboratorios})
        d->close();
    MatMed.setParam(QStringLiteral("codigomm"), codigomm);
    MatMed.open();
    for (Dataset *d : {&MatMedP, &MatMedPG}) {
        d->setParam(QStringLiteral("CODIGOMM"), codigomm);
        d->open();
    }
    Medicamentos.open();
    // Must follow MatMed.open(), since item() reads the row just fetched. A number without a row
    // binds an empty string here.
    Apresentacoes.setParam(QStringLiteral("MED_CODI"), item("MED_CODI"));
    Apresentacoes.open();
    Laboratorios.open();
}

void TMMPreco::BuscaPorCodigo()
{
    QString codigo;
    // A false answer or an empty text returns before Load, so the item already on display stays
    // loaded.
    if (!Prompter::current().input(QStringLiteral("Informe o Código"), QStringLiteral("Código"), codigo))
        return;
    if (codigo.isEmpty())
        return;
    bool ok = false;
    // " 12 " loads item 12, while "12a" or a text of spaces only fails the conversion and goes to
    // recusa as typed.
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
    Load(numero);
}

QString TMMPreco::TipoDoCodigo(const QString &codamb)
{
    static const std::pair<const char *, const char *> tipos[] = {
        {"72140011", "Medicamento"},     {"72140046", "Material"},          {"72000000", "Mat. Especial"},
        {"72000001", "Contraste"},       {"72000002", "Med. Especial"},     {"72000008", "Ortese/Protese"},
        {"72000009", "Sintese/Especial"}, {"99999999", "Não Cobrar"},
    };
    // Only the whole trimmed code matches: " 72140046 " gives "72140046 Material", but 72140047
    // gives an empty string.
    const QString c = codamb.trimmed();
    for (const auto &[codigo, nome] : tipos)
        if (c == QLatin1String(codigo))
            return c + u' ' + QString::fromUtf8(nome);
    return {};
}

QString TMMPreco::item(const char *campo) const
{
    // Nothing loaded and a number without a row both come out as an empty string, so callers test
    // the text and not the dataset.
    if (!MatMed.active() || MatMed.isEmpty())
        return {};
    return MatMed.fieldByName(QLatin1String(campo)).asString().trimmed();
}

QString TMMPreco::Tipo() const
{
    return TipoDoCodigo(item("A_CODAMB"));
}

QString TMMPreco::DescricaoMedicamento()
{
    const QString codigo = item("MED_CODI");
    // locate leaves Medicamentos on the row it finds, and the description is read from that
    // position.
    if (codigo.isEmpty() || !Medicamentos.active() || !Medicamentos.locate(QStringLiteral("MED_CODI"), codigo))
        return {};
    return Medicamentos.fieldByName("MED_DESC").asString().trimmed();
}

QString TMMPreco::DescricaoApresentacao()
{
    const QString codigo = item("APR_CODI");
    // Load filtered this list by the item's MED_CODI, so the code is sought only among the
    // presentations of that drug.
    if (codigo.isEmpty() || !Apresentacoes.active() || !Apresentacoes.locate(QStringLiteral("PRE_APRE"), codigo))
        return {};
    return Apresentacoes.fieldByName("APR_DESC").asString().trimmed();
}

QString TMMPreco::NomeLaboratorio()
{
    bool ok = false;
    // An empty or non-numeric LABOBRAS clears ok, which prevents a search for laboratory 0.
    const int codigo = item("LABOBRAS").toInt(&ok);
    if (!ok || !Laboratorios.active() || !Laboratorios.locate(QStringLiteral("LAB_CODI"), codigo))
        return {};
    return Laboratorios.fieldByName("LAB_DESC").asString().trimmed();
}

// The context's dados is dereferenced right here, so it must be set before this constructor runs.
TMMPreco::TMMPreco(QObject *parent) : TMMPreco(*ContextoSistema::atual().dados, parent)
{
}
