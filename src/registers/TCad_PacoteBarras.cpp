// The kit's barcode units (page "Cód. Barra"): assembled copies of the kit, each with one item
// per single unit of the kit's materials, every item naming by its barcode the stock-entry line
// it came from.

#include "registers/TCad_Pacote.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

#include <utility>

namespace {

const QString CondicaoUnidades = QStringLiteral("where pacote = :pacote");

QString usuarioLogado()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

} // namespace

void TCad_Pacote::montaBarras()
{
    PacoteBarra.setObjectName(QStringLiteral("PacoteBarra"));
    PacoteBarra.selectSql() = {QStringLiteral("select * from pacotebarra"), CondicaoUnidades, QStringLiteral("order by data desc")};
    PacoteBarra.setTable(QStringLiteral("PACOTEBARRA"), QStringLiteral("INDICE"));
    PacoteBarra.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_PACOTEBARRA"));
    PacoteBarra.setMaster(&Pacotes1);
    PacoteBarra.addField(QStringLiteral("INDICE")).setDisplayLabel(QStringLiteral("Código"));
    PacoteBarra.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
    PacoteBarra.onNewRecord.add(this, [this](Dataset &ds) {
        const QDateTime agora = QDateTime::currentDateTime();
        ds.fieldByName("PACOTE").setValue(PacoteAtual());
        ds.fieldByName("USER1").setValue(usuarioLogado().toInt());
        ds.fieldByName("DATA1").setValue(agora);
        ds.fieldByName("STATUS").setValue(QStringLiteral("Ativado"));
        ds.fieldByName("DATA").setValue(agora);
    });
    PacoteBarra.afterEdit.add(this, [](Dataset &ds) {
        ds.fieldByName("USER2").setValue(usuarioLogado().toInt());
        ds.fieldByName("DATA2").setValue(QDateTime::currentDateTime());
    });
    PacoteBarra.afterPost.add(this, [this](Dataset &) { DepoisDeGravarBarras(true); });
    PacoteBarra.afterDelete.add(this, [this](Dataset &) { DepoisDeGravarBarras(true); });
    // A unit is committed once with the items it is filled with: one refused leaves no unit
    // half filled.
    UnidadeDeTrabalho::porGravacao(PacoteBarra);

    PacoteBarraItem.setObjectName(QStringLiteral("PacoteBarraItem"));
    PacoteBarraItem.selectSql() = {
        QStringLiteral("select pacotebarraitem.codigobarra, pacotebarraitem.codigomm, pacotebarraitem.data1, pacotebarraitem.data2, "
                       "pacotebarraitem.indice, pacotebarraitem.pacotebarra, pacotebarraitem.user1, pacotebarraitem.user2, "
                       "MatMed.A_NOME from pacotebarraitem"),
        QStringLiteral("LEFT JOIN MATMED Matmed ON (PacoteBarraItem.CODIGOMM = Matmed.CODIGOMM) "),
        QStringLiteral("where pacotebarra = :indice")};
    PacoteBarraItem.setTable(QStringLiteral("PACOTEBARRAITEM"), QStringLiteral("INDICE"));
    PacoteBarraItem.setMaster(&PacoteBarra);
    PacoteBarraItem.afterOpen.add(this, [](Dataset &ds) { ds.fieldByName("INDICE").setRequired(false); });
    PacoteBarraItem.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("PACOTEBARRA").setValue(PacoteBarra.fieldByName("INDICE").value());
        ds.fieldByName("USER1").setValue(usuarioLogado().toInt());
        ds.fieldByName("DATA1").setValue(QDateTime::currentDateTime());
    });
    PacoteBarraItem.addField(QStringLiteral("CODIGOMM")).onValidate.add(this, [this](Field &f) { PacoteBarraItemCODIGOMMValidate(f); });
    PacoteBarraItem.addField(QStringLiteral("CODIGOBARRA")).onValidate.add(this, [this](Field &f) {
        PacoteBarraItemCODIGOBARRAValidate(f);
    });
    PacoteBarraItem.afterPost.add(this, [this](Dataset &) { DepoisDeGravarBarras(false); });
    PacoteBarraItem.afterDelete.add(this, [this](Dataset &) { DepoisDeGravarBarras(false); });
    UnidadeDeTrabalho::porGravacao(PacoteBarraItem);
}

void TCad_Pacote::AbrePaginaBarras()
{
    PacoteBarra.close();
    PacoteBarra.open();
    PacoteBarraItem.close();
    PacoteBarraItem.open();
}

void TCad_Pacote::FechaPaginaBarras()
{
    PacoteBarraItem.close();
    PacoteBarra.close();
}

void TCad_Pacote::FiltraBarras(const QDateTime &inicio, const QDateTime &fim)
{
    PacoteBarra.close();
    PacoteBarra.selectSql()[1] = CondicaoUnidades + QStringLiteral(" and pacotebarra.data between :INICIO and :FIM");
    PacoteBarra.setParam(QStringLiteral("INICIO"), inicio);
    PacoteBarra.setParam(QStringLiteral("FIM"), fim);
    AbrePaginaBarras();
}

void TCad_Pacote::DepoisDeGravarBarras(bool unidade)
{
    if (m_importando || !PacoteBarra.active() || PacoteBarra.isEmpty() || PacoteBarra.isEditing())
        return;
    // After a unit's post or delete its items are read for the unit now current (a new unit
    // has just been given its key).
    if (unidade || !PacoteBarraItem.active()) {
        PacoteBarraItem.close();
        PacoteBarraItem.open();
    }
    if (PacoteBarraItem.isEmpty())
        ImportarMatMedClick();
}

void TCad_Pacote::GravaUnidadeAntesDosItens()
{
    if (!PacoteBarra.isEditing())
        return;
    // The caller writes the items itself: the unit's own post must not fill it too.
    const bool importando = std::exchange(m_importando, true);
    try {
        PacoteBarra.post();
    } catch (...) {
        m_importando = importando;
        throw;
    }
    m_importando = importando;
    // The items follow the unit just given its key.
    PacoteBarraItem.close();
    PacoteBarraItem.open();
}

void TCad_Pacote::ImportarMatMedClick()
{
    if (!PacoteBarra.active())
        return;
    // Items hang on a stored unit: a unit still being typed is saved first, as a document's
    // header is before its lines.
    GravaUnidadeAntesDosItens();
    if (PacoteBarra.isEmpty())
        return;
    if (!PacoteBarraItem.active())
        PacoteBarraItem.open();
    Dataset &materiais = Materiais.ds;
    if (!materiais.active())
        Materiais.abre();
    struct Material {
        QVariant codigo;
        int quantidade;
    };
    std::vector<Material> lista;
    for (materiais.first(); !materiais.eof(); materiais.next())
        lista.push_back({materiais.fieldByName("CODIGO").value(),
                         materiais.fieldByName("QUANTIDADE").asInteger()});
    m_importando = true;
    try {
        // The set is imported whole or not at all.
        UnidadeDeTrabalho unidade(m_fatura);
        for (const Material &m : lista)
            for (int i = 0; i < m.quantidade; ++i) {
                PacoteBarraItem.append();
                try {
                    PacoteBarraItem.fieldByName("CODIGOMM").setValue(m.codigo);
                    PacoteBarraItem.post();
                } catch (...) {
                    // The import stops at the item refused, as it was told.
                    PacoteBarraItem.cancel();
                    throw;
                }
            }
        unidade.confirma();
    } catch (...) {
        m_importando = false;
        // The items posted before the refused one went back with it.
        PacoteBarraItem.close();
        PacoteBarraItem.open();
        throw;
    }
    m_importando = false;
}

void TCad_Pacote::PacoteBarraItemCODIGOMMValidate(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT CODIGOMM, A_NOME FROM MATMED WHERE CODIGOMM = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), f.value());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Item de Mat/Med. não Cadastrado!"));
    const QString nome = q.value(1).toString();
    PacoteBarraItem.fieldByName("A_NOME").setValue(nome);
    if (!PacoteBarraItem.fieldByName("CODIGOBARRA").asString().trimmed().isEmpty() || !LeCodigoDeBarras)
        return;
    // The unit's barcode is read from its label; what the reader gives is the item's barcode.
    const std::optional<QString> lido = LeCodigoDeBarras(nome.trimmed());
    if (!lido || lido->trimmed().isEmpty())
        return;
    try {
        PacoteBarraItem.fieldByName("CODIGOBARRA").setValue(lido->trimmed());
    } catch (const SilentAbort &) {
        // A barcode of another product was told and is not kept; the item stays without one.
    }
}

void TCad_Pacote::PacoteBarraItemCODIGOBARRAValidate(Field &f)
{
    const QString codigo = f.asString().trimmed();
    if (codigo.isEmpty())
        return;
    // A label's barcode is the traceability code of its stock-entry line: "R" and the line's
    // sequence number. The line must be of the item's product.
    bool ok = false;
    const qint64 sequencia = (codigo.startsWith(u'R', Qt::CaseInsensitive) ? codigo.mid(1) : codigo).toLongLong(&ok);
    bool achou = false;
    if (ok) {
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA AND NUMERO = :PRODUTO"));
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        q.setParam(QStringLiteral("PRODUTO"), PacoteBarraItem.fieldByName("CODIGOMM").value());
        achou = !q.singleValue().isNull();
    }
    if (!achou)
        recusa(Prompter::Kind::Warning, QStringLiteral("Produto não encontrado."));
}
