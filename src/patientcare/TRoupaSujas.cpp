/*
 * Keeps an editable list of soiled-linen rows and completes each row on its way to the database.
 * The constructor wires the handlers but opens nothing; Ativa and Filtra load the rows, and every
 * load goes through carrega. Typed codes pass through codigo into the row's fields, whose events
 * look up the cost centre's name or the laundry's name and price. Before a post the price is read
 * again and the collection time is rebuilt. Lavanderia is a second dataset that follows the
 * laundry of the current row.
 */
#include "patientcare/TRoupaSujas.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

#include <QDateTime>
#include <QTime>

namespace {

// Name under which Ativa asks for the user's rights; another wording would ask for another
// program's rights.
const QString Programa = QStringLiteral("Controle de Rouparia");
// Line of the list's statement that holds the laundry condition.
constexpr int LinhaLavanderia = 4;

// Text that is not a valid hh:mm time counts as midnight: "15:00" gives 15:00, while "25:00" gives
// 00:00.
QTime hora(const QString &texto)
{
    const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("hh:mm"));
    return t.isValid() ? t : QTime(0, 0);
}

// A code box's text as a whole number; anything else is refused before it reaches the row.
QVariant codigo(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    // toInt also fails beyond the range of int, so 99999999999 is refused just like 12a. An empty
    // box never gets here: it yields an invalid QVariant, which clears the field.
    const int n = t.toInt(&ok);
    if (!ok)
        recusa(Prompter::Kind::Warning, QStringLiteral("Código inválido: ") + t);
    return n;
}

} // namespace

const QStringList &TRoupaSujas::Horarios()
{
    // These texts double as data: hora() parses them and the window compares them with
    // HorarioAtual(), so an entry has to keep the two-digit hh:mm form.
    static const QStringList h = {QStringLiteral("10:00"), QStringLiteral("15:00"), QStringLiteral("18:00"),
                                  QStringLiteral("23:00"), QStringLiteral("03:00"), QStringLiteral("06:00")};
    return h;
}

TRoupaSujas::TRoupaSujas(Transaction &tr, QObject *parent) : QObject(parent), Lista(tr, this), Lavanderia(tr, this)
{
    Lista.setObjectName(QStringLiteral("RoupaSuja"));
    // The lines are addressed by position: select is 0, from is 1, the joins are 2 and 3 with the
    // where clause at the end of 3, the laundry slot is 4 and order by is 5. A line added before
    // the slot has to move LinhaLavanderia too, or carrega overwrites the wrong one.
    Lista.selectSql() = {QStringLiteral("select roupasuja.*, lavanderia.lavanderia as LAVANDERIA1, ccusto.a_nome"),
                         QStringLiteral("from roupasuja"),
                         QStringLiteral("left join lavanderia on lavanderia.indice = roupasuja.lavanderia"),
                         QStringLiteral("left join ccusto on ccusto.ccusto = roupasuja.ccusto where roupasuja.data "
                                        "between :DATA1 and :DATA2 and roupasuja.horario between :HORA1 and :HORA2"),
                         QString(),
                         QStringLiteral("order by roupasuja.data asc, roupasuja.horario desc")};
    Lista.setTable(QStringLiteral("ROUPASUJA"), QStringLiteral("INDICE"));
    Lista.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_ROUPASUJA"));
    Lista.setCommitAfterPost(true);
    for (const char *c : {"CCUSTO", "QUANTIDADE", "HORARIO"})
        Lista.addField(QString::fromLatin1(c)).setRequired(true);
    Lista.addField(QStringLiteral("CCUSTO")).setDisplayLabel(QStringLiteral("Centro de Custo"));
    Lista.addField(QStringLiteral("QUANTIDADE")).setDisplayLabel(QStringLiteral("Quant. Kg"));
    Lista.addField(QStringLiteral("HORARIO")).setDisplayLabel(QStringLiteral("Horário"));
    Lista.addCalculatedField(QStringLiteral("total"), FieldType::Numeric);
    // 12.5 kg at 4.00 shows 50.00. When the weight or the price is not above zero the total is
    // cleared, so the grid shows no amount instead of a zero.
    Lista.onCalcFields.add(this, [](Dataset &ds) {
        const Decimal q = ds.fieldByName("QUANTIDADE").asDecimal();
        const Decimal u = ds.fieldByName("UNITARIO").asDecimal();
        Field &t = ds.fieldByName("total");
        if (q > 0 && u > 0)
            t.setAsDecimal(q * u);
        else
            t.clear();
    });

    Lavanderia.setObjectName(QStringLiteral("Lavanderia"));
    // Holds one laundry at a time; releLavanderia and aoValidarLavanderia bind the key and reopen
    // it.
    Lavanderia.setSelectSql(QStringLiteral("select * from lavanderia\nwhere indice = :lavanderia"));
    Lavanderia.setReadOnly(true);

    // Installed before the kit's guards, so a user without the right hears this warning first.
    Lista.beforeDelete.add(this, [this](Dataset &ds) { antesDeExcluir(ds); });
    m_acoes = std::make_unique<AcoesCadastro>(Lista, this);
    m_acoes->textos.editando = QStringLiteral("Editando...");
    m_acoes->setVisivel(AcoesCadastro::Imprimir, false);
    m_acoes->setVisivel(AcoesCadastro::BuscaCodigo, false);
    m_acoes->setVisivel(AcoesCadastro::BuscaNome, false);
    m_acoes->auditoria = [this] { Prompter::current().information(TextoAuditoria()); };
    // After the row is saved and found again, the confirm button reads the list once more and
    // stands on its first row; leaving an edited row in the grid keeps it on that row.
    m_acoes->gravar = [this] {
        Lista.post();
        carrega();
    };
    // A confirmed removal still runs the beforeDelete handlers, so antesDeExcluir can refuse it
    // after the question was answered.
    m_acoes->excluirRegistro = [this] {
        if (Prompter::current().confirm(QStringLiteral("Excluir Registro?")))
            Lista.remove();
    };

    Lista.onNewRecord.add(this, [this](Dataset &ds) { novoRegistro(ds); });
    Lista.afterEdit.add(this, [this](Dataset &ds) { aoEditar(ds); });
    Lista.beforePost.add(this, [this](Dataset &ds) { antesDeGravar(ds); });
    // The key is read before carrega, which closes Lista and loses the current row. A row saved
    // outside the filtered span is not in the new list, so locate then has nothing to find.
    Lista.afterPost.add(this, [this](Dataset &ds) {
        const QVariant chave = ds.fieldByName("INDICE").value();
        carrega();
        Lista.locate(QStringLiteral("INDICE"), {chave});
    });
    Lista.afterScroll.add(this, [this](Dataset &) { releLavanderia(); });
    // The laundry code is checked during validation, where it can still be refused; the cost
    // centre's handler runs on change and only looks up the name.
    Lista.addField(QStringLiteral("LAVANDERIA")).onValidate.add(this, [this](Field &f) { aoValidarLavanderia(f); });
    Lista.addField(QStringLiteral("CCUSTO")).onChange.add(this, [this](Field &f) { aoMudarCCusto(f); });
}

TRoupaSujas::~TRoupaSujas() = default;

void TRoupaSujas::Ativa()
{
    // carrega closes Lista, so the reload is skipped while a row is being edited; the shared lists
    // and the rights below are refreshed either way.
    if (!Lista.isEditing())
        carrega();
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        TDados &d = *ContextoSistema::atual().dados;
        // Closing and reopening makes these shared lists read their rows again, and also loses the
        // position of whoever is walking them.
        for (Dataset *ds : {&d.lavanderias(), &d.Custo()}) {
            ds->close();
            ds->open();
        }
    }
    m_acoes->setDireitos(DireitosDoPrograma(Programa));
}

void TRoupaSujas::Filtra()
{
    // The condition is stored, not just applied, because the reloads after a save or an activation
    // use it again. Laundry 7 gives "and roupasuja.lavanderia =7"; a cleared tick or a number of 0
    // or less lists every laundry.
    m_condicaoLavanderia = FiltraLavanderia && LavanderiaFiltro > 0
                               ? QStringLiteral("and roupasuja.lavanderia =") + QString::number(LavanderiaFiltro)
                               : QString();
    carrega();
}

// The single path by which Lista is opened. It has to close first, because both the statement text
// and the parameters change before the reopening.
void TRoupaSujas::carrega()
{
    Lista.close();
    Lista.selectSql()[LinhaLavanderia] = m_condicaoLavanderia;
    Lista.setParam(QStringLiteral("DATA1"), QDateTime(De, QTime(0, 0)));
    Lista.setParam(QStringLiteral("DATA2"), QDateTime(Ate, QTime(23, 59)));
    // The times are joined to their dates, so they trim just the two ends: from the 1st at 10:00
    // to the 3rd at 15:00, a collection on the 2nd at 06:00 is listed and one on the 1st at 06:00
    // is not.
    Lista.setParam(QStringLiteral("HORA1"), QDateTime(De, hora(HoraDe)));
    Lista.setParam(QStringLiteral("HORA2"), QDateTime(Ate, hora(HoraAte)));
    Lista.open();
    releLavanderia();
}

void TRoupaSujas::DigitaCCusto(const QString &texto)
{
    // The text is converted before the field is touched, so a refused code leaves the row as it
    // was. The assignment then triggers aoMudarCCusto.
    const QVariant v = codigo(texto);
    Lista.fieldByName("CCUSTO").setValue(v);
}

void TRoupaSujas::DigitaLavanderia(const QString &texto)
{
    const QVariant v = codigo(texto);
    // This assignment triggers aoValidarLavanderia, which may refuse the code and otherwise fills
    // the name and the price.
    Lista.fieldByName("LAVANDERIA").setValue(v);
}

void TRoupaSujas::EscolheHorario(const QString &hhmm)
{
    // The window calls this for any time chosen, also with no row in editing; such a call must
    // leave the list alone.
    if (!Lista.isEditing())
        return;
    const Field &data = Lista.fieldByName("DATA");
    // HORARIO carries a full date and time. A row dated the 3rd given "15:00" gets the 3rd at
    // 15:00, and a row without a date falls back on DataEntrada.
    const QDate dia = data.isNull() ? DataEntrada : data.value().toDateTime().date();
    Lista.fieldByName("HORARIO").setValue(QDateTime(dia, hora(hhmm)));
}

QString TRoupaSujas::HorarioAtual() const
{
    // A first row being inserted into an empty list still has a time to show, hence the second
    // test on isEditing.
    if (!Lista.active() || (Lista.isEmpty() && !Lista.isEditing()))
        return {};
    const Field &horario = Lista.fieldByName("HORARIO");
    return horario.isNull() ? QString() : horario.value().toDateTime().time().toString(QStringLiteral("hh:mm"));
}

// A_NOME comes from the join in the list's statement, so without this a changed code would keep
// the former name until the next reload. An unknown code is not refused here; it just clears the
// name.
void TRoupaSujas::aoMudarCCusto(Field &f)
{
    QString nome;
    if (!f.isNull()) {
        Query q(Lista.transaction());
        q.setSql(QStringLiteral("select a_nome from ccusto\nwhere ccusto = :CCUSTO"));
        q.setParam(QStringLiteral("CCUSTO"), f.asInteger());
        q.open();
        if (!q.eof())
            nome = q.value(0).toString().trimmed();
    }
    Lista.fieldByName("A_NOME").setValue(nome.isEmpty() ? QVariant() : QVariant(nome));
}

// Copies the laundry's name and price into the row at once, so the total can be worked out before
// the save. An empty code passes, and the save then writes a price of 0. The lines after recusa
// read the fetched row, so they count on it not returning.
void TRoupaSujas::aoValidarLavanderia(Field &f)
{
    if (f.isNull())
        return;
    Query q(Lista.transaction());
    q.setSql(QStringLiteral("select lavanderia, valor from lavanderia\nwhere indice = :INDICE"));
    q.setParam(QStringLiteral("INDICE"), f.asInteger());
    q.open();
    // A laundry that does not exist, or has no price, would make every save cost nothing.
    if (q.eof() || !q.value(1).isValid())
        recusa(Prompter::Kind::Error, QStringLiteral("Lavanderia sem preço por Kg cadastrado: ") + f.asString());
    Lista.fieldByName("LAVANDERIA1").setValue(q.value(0).toString().trimmed());
    Lista.fieldByName("UNITARIO").setValue(Convert::toDouble(q.value(1)));
    Lavanderia.close();
    Lavanderia.setParam(QStringLiteral("lavanderia"), f.value());
    Lavanderia.open();
}

// Runs on every scroll and after each load. When the row has no laundry, an open Lavanderia is
// left as it is, which is why novoRegistro closes it.
void TRoupaSujas::releLavanderia()
{
    if (!Lista.active())
        return;
    const Field &f = Lista.fieldByName("LAVANDERIA");
    if (f.isNull() && Lavanderia.active())
        return;
    Lavanderia.close();
    Lavanderia.setParam(QStringLiteral("lavanderia"), f.isNull() ? QVariant(-1) : f.value());
    Lavanderia.open();
}

// Fills the creation stamps, the fields ending in 1. The collection time is set only when
// HoraLancamento holds one; otherwise it waits for the user's choice.
void TRoupaSujas::novoRegistro(Dataset &ds)
{
    const ContextoSistema &ctx = ContextoSistema::atual();
    ds.fieldByName("DATA").setValue(QDateTime(DataEntrada, QTime(0, 0)));
    ds.fieldByName("USER1").setValue(ctx.UsuarioEmUso.toInt());
    ds.fieldByName("DATASINC1").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    ds.fieldByName("IP1").setValue(ctx.IPMaquina);
    ds.fieldByName("VERSAO1").setValue(ctx.VersaoSistema);
    if (!HoraLancamento.isEmpty())
        ds.fieldByName("HORARIO").setValue(QDateTime(DataEntrada, hora(HoraLancamento)));
    // Without this a new row would go on showing the price of the laundry that was current before
    // it.
    Lavanderia.close();
}

// Fills only the change stamps ending in 2, so the record of who created the row survives an edit.
void TRoupaSujas::aoEditar(Dataset &ds)
{
    const ContextoSistema &ctx = ContextoSistema::atual();
    ds.fieldByName("USER2").setValue(ctx.UsuarioEmUso.toInt());
    ds.fieldByName("DATASINC2").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    ds.fieldByName("IP2").setValue(ctx.IPMaquina);
    ds.fieldByName("VERSAO2").setValue(ctx.VersaoSistema);
}

// Last step before the post: takes the laundry's price afresh, whatever UNITARIO held, then
// rebuilds HORARIO from a day and a time. Saving an old row therefore gives it today's price.
void TRoupaSujas::antesDeGravar(Dataset &ds)
{
    const Field &lav = ds.fieldByName("LAVANDERIA");
    QVariant valor = 0.0;
    if (!lav.isNull()) {
        Query q(ds.transaction());
        q.setSql(QStringLiteral("select valor from lavanderia where indice = :INDICE"));
        q.setParam(QStringLiteral("INDICE"), lav.asInteger());
        q.open();
        if (q.eof() || !q.value(0).isValid())
            recusa(Prompter::Kind::Error, QStringLiteral("Lavanderia sem preço por Kg cadastrado: ") + lav.asString());
        valor = Convert::toDouble(q.value(0));
    }
    ds.fieldByName("UNITARIO").setValue(valor);

    // The stamp belongs to the row's own day: an old row edited today keeps its date.
    const Field &data = ds.fieldByName("DATA");
    const QDate dia = data.isNull() || ds.state() == Dataset::State::Insert ? DataEntrada
                                                                            : data.value().toDateTime().date();
    const Field &horario = ds.fieldByName("HORARIO");
    // A set HoraLancamento wins over the row's own time, even one picked while editing. With
    // "18:00" set, a row of the 3rd at 10:00 is saved as the 3rd at 18:00. Otherwise the row keeps
    // its hour and minute and drops the seconds.
    const QTime t = !HoraLancamento.isEmpty() ? hora(HoraLancamento)
                    : horario.isNull()        ? QTime(0, 0)
                                              : QTime(horario.value().toDateTime().time().hour(),
                                                      horario.value().toDateTime().time().minute());
    ds.fieldByName("HORARIO").setValue(QDateTime(dia, t));
}

void TRoupaSujas::antesDeExcluir(Dataset &)
{
    // m_acoes is tested because this handler is installed before the actions are created.
    if (!m_acoes || m_acoes->direitos().PodeExcluir)
        return;
    recusa(Prompter::Kind::Warning, QStringLiteral("Você não esta autorizado a Excluir"));
}

// Reads the four stamps of the current row. A row that was never changed has no USER2, so the name
// after the last change stays empty.
QString TRoupaSujas::TextoAuditoria() const
{
    const auto nome = [this](const QVariant &codigo) -> QString {
        if (!codigo.isValid())
            return {};
        // User names are read on the TransFatura transaction, not on the one Lista works with.
        Query q(ContextoSistema::atual().sgbd->TransFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS\nWHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), Convert::toInt(codigo));
        q.open();
        return q.eof() ? QString() : q.value(0).toString().trimmed();
    };
    const auto data = [this](const char *campo) {
        const Field &f = Lista.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QString() : f.value().toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    const Field &u2 = Lista.fieldByName("USER2");
    return QStringLiteral("Responsável pela inclusão:") + nome(Lista.fieldByName("USER1").value())
           + QStringLiteral(".\rData da Inclusão:") + data("DATASINC1")
           + QStringLiteral(".\rResponsável pela Ultima Alteração:") + (u2.isNull() ? QString() : nome(u2.value()))
           + QStringLiteral(".\rData da Alteração:") + data("DATASINC2");
}

// Needs a running ContextoSistema, since its connection is taken before anything else. m_dados is
// set after the other constructor has finished, so that one must not use it.
TRoupaSujas::TRoupaSujas(QObject *parent) : TRoupaSujas(ContextoSistema::atual().sgbd->TransZelva(), parent)
{
    m_dados = ContextoSistema::atual().dados;
}
