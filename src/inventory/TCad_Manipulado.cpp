/*
 * Keeps the register of formulas and their ingredients on two datasets that belong to the data
 * module. The constructor hangs its rules on them: a change of product fills the line's
 * descriptive fields from the catalogue, and a check before posting refuses an unknown product or
 * a quantity not above zero. A product picked from the lookup takes the same path as a typed one,
 * since EscolheProduto only sets PRODUTO.
 */
#include "inventory/TCad_Manipulado.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "inventory/TListaManipulado.h"

TCad_Manipulado::TCad_Manipulado(TDados &dados, QObject *parent)
    : CadastroManipulacao(dados, dados.Manipulado(), {&dados.ProdManipulado()}, QStringLiteral("MANIPULADO"),
                          QStringLiteral("Produtos Manipulados"), QStringLiteral("Codigo do Produto Manipulado"), parent),
      Manipulado(dados.Manipulado()), ProdManipulado(dados.ProdManipulado())
{
    Manipulado.addField(QStringLiteral("DESCRICAO")).setRequired(true);
    for (const char *campo : {"MANIPULADO", "PRODUTO", "QTDE"})
        ProdManipulado.addField(QLatin1String(campo)).setRequired(true);
    ProdManipulado.beforePost.add(this, [this](Dataset &ds) { ProdManipuladoBeforePost(ds); });
    ProdManipulado.addField(QStringLiteral("PRODUTO"))
        .onChange.add(this, [this](Field &f) { ProdManipuladoPRODUTOChange(f); });
    // A refused line stays in edit with what was typed, and nothing of it is written.
    UnidadeDeTrabalho::porGravacao(ProdManipulado);
}

// The dataset outlives this screen, so the per-post writing set up by the constructor is taken off
// again.
TCad_Manipulado::~TCad_Manipulado()
{
    UnidadeDeTrabalho::semGravacao(ProdManipulado);
}

QString TCad_Manipulado::SelectLista() const
{
    return QStringLiteral("SELECT * FROM MANIPULADO\nWHERE INDICE >= 1");
}

void TCad_Manipulado::Abre()
{
    Ativa();
    AbreLista();
}

void TCad_Manipulado::AbreDetalhes()
{
    if (!ProdManipulado.active())
        ProdManipulado.open();
}

// Only "N", blanks around it ignored, reads as inactive; an empty flag shows "Sim".
QString TCad_Manipulado::TextoAtivo(const QString &ativo)
{
    return ativo.trimmed() == u"N" ? QStringLiteral("Não") : QStringLiteral("Sim");
}

// Only a leading capital N counts: "Não" gives "N", while an empty text gives "S".
QString TCad_Manipulado::AtivoDoTexto(const QString &texto)
{
    return texto.startsWith(u'N') ? QStringLiteral("N") : QStringLiteral("S");
}

// The three values start null, so a cleared or unknown product empties the fields instead of
// leaving the previous product's name beside the new code. The LEFT JOIN keeps a product whose
// packaging code has no entry in MEDIDAS: its name and code are filled and the unit stays null.
void TCad_Manipulado::ProdManipuladoPRODUTOChange(Field &f)
{
    Dataset &ds = ProdManipulado;
    QVariant nome, embalagem, unidade;
    if (!f.isNull()) {
        Query q(ds.transaction());
        q.setSql(QStringLiteral("SELECT P.A_NOME, P.COD_EMBALAGEM, M.NOME FROM PRODUTOS P "
                                "LEFT JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.NUMERO = :P"));
        q.setParam(QStringLiteral("P"), f.value());
        q.open();
        if (!q.eof()) {
            nome = q.value(0);
            embalagem = q.value(1);
            unidade = q.value(2);
        }
    }
    ds.fieldByName("A_NOME").setValue(nome);
    ds.fieldByName("COD_EMBALAGEM").setValue(embalagem);
    ds.fieldByName("EMBALAGEM").setValue(unidade);
}

void TCad_Manipulado::EscolheProduto(const QVariant &produto)
{
    if (!ProdManipulado.isEditing() || !produto.isValid())
        return;
    ProdManipulado.fieldByName("PRODUTO").setValue(produto);
}

// Null values pass these checks because the constructor marks both fields as required. A quantity
// of 0 or -1 is refused, 1 is accepted.
void TCad_Manipulado::ProdManipuladoBeforePost(Dataset &ds)
{
    const Field &produto = ds.fieldByName("PRODUTO");
    if (!produto.isNull()) {
        Query q(ds.transaction());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO = :P"));
        q.setParam(QStringLiteral("P"), produto.value());
        if (q.singleValue().toInt() == 0)
            recusa(Prompter::Kind::Error, QStringLiteral("Produto não cadastrado: ") + produto.asString());
    }
    const Field &qtde = ds.fieldByName("QTDE");
    if (!qtde.isNull() && qtde.asInteger() <= 0)
        recusa(Prompter::Kind::Error, QStringLiteral("A quantidade do produto deve ser maior que zero"));
}

ReportDocument TCad_Manipulado::Listagem()
{
    // The report is built at the first listing and kept for later ones; the selection is set again
    // each time before it is prepared.
    if (!m_listagem)
        m_listagem = std::make_unique<TListaManipulado>(Manipulado.transaction(), &Dados());
    m_listagem->Seleciona(false);
    return m_listagem->prepare();
}

TCad_Manipulado::TCad_Manipulado(QObject *parent) : TCad_Manipulado(*ContextoSistema::atual().dados, parent)
{
}
