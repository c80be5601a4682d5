/*
 * Turns the nursing marks of a prescribed row into its twelve hour cells and collects the users
 * behind those marks. leMarcas reads the marks from the row's query, PintaGradeAprazamento chooses
 * text, icon, weight and alignment for a cell, and entraNaLista adds the user's code to the nurse
 * list once per print. Weight and alignment persist per group, so a row's look depends on the rows
 * painted before it and painting must follow print order.
 */
#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

using namespace TextosPrescricao;

// A column the query lacks and a null value both give empty text, so such a slot ends up as a free
// cell. Columns count from 1 and the arrays from 0: OK1 goes to ok[0], QC12 to qc[11].
TFicha_Prescricao::Marcas TFicha_Prescricao::leMarcas(Query &q)
{
    Marcas m;
    const auto valor = [&q](const QString &campo) {
        Field *f = q.findField(campo);
        return f && !f->isNull() ? f->asString().trimmed() : QString();
    };
    for (int i = 0; i < 12; ++i) {
        m.ok[size_t(i)] = valor(QStringLiteral("OK%1").arg(i + 1));
        m.qx[size_t(i)] = valor(QStringLiteral("QX%1").arg(i + 1));
        m.qc[size_t(i)] = valor(QStringLiteral("QC%1").arg(i + 1));
    }
    return m;
}

void TFicha_Prescricao::IniciaListaAprazadores()
{
    if (m_listaCriada)
        return;
    m_listaCriada = true;
    m_listaEnfermagem = QStringLiteral("Cód. Aprazador\n") + QString(53, u'-') + u'\n';
}

// Codes are listed in the order they first appear. Code 12 adds a line such as ", 12 - NAME
// COREN:345"; a code without a user still gets its line, with name and registration blank. An
// empty code is remembered but adds no line.
void TFicha_Prescricao::entraNaLista(const QString &codigo)
{
    if (ListaMed.contains(codigo))
        return;
    if (!codigo.isEmpty()) {
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT A_NOME, MATRICULA FROM USUARIOS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo.toInt());
        q.open();
        QString nome, matricula;
        if (!q.eof()) {
            nome = q.fieldByName("A_NOME").asString();
            matricula = q.fieldByName("MATRICULA").asString();
        }
        m_listaEnfermagem += QStringLiteral(", ") + codigo + QStringLiteral(" - ") + nome + QStringLiteral(" COREN:")
                             + matricula + u'\n';
    }
    ListaMed << codigo;
}

// The OK mark decides first: C, S and H take precedence over a scheduled QX, which counts only
// when OK holds none of them. C and S show the code in QC, and H blanks the cell.
void TFicha_Prescricao::PintaGradeAprazamento(Grupo grupo, const Marcas &marcas, Linha &linha)
{
    IniciaListaAprazadores();
    const int colunas = m_cab->nutricao ? 8 : 12;
    auto &alinhamentos = m_alinhamentos[size_t(grupo)];
    auto &negritos = m_negritos[size_t(grupo)];
    for (int i = 1; i <= colunas; ++i) {
        const size_t k = size_t(i - 1);
        const QString &ok = marcas.ok[k];
        const QString &qx = marcas.qx[k];
        const QString &qc = marcas.qc[k];
        Celula &c = linha.celulas[k];
        c.icone.clear();
        if (ok == u"C") {
            c.texto = qc;
            c.icone = QStringLiteral("Rodelado");
            negritos[k] = true;
            alinhamentos[k] = Qt::AlignRight;
            entraNaLista(qc);
        } else if (ok == u"S") {
            c.texto = qc;
            if (!qc.isEmpty()) {
                c.icone = QStringLiteral("Checado");
                negritos[k] = true;
                alinhamentos[k] = Qt::AlignRight;
                entraNaLista(qc);
            } else {
                negritos[k] = false;
            }
        } else if (ok == u"H") {
            c.texto.clear();
            negritos[k] = false;
        } else if (!qx.isEmpty()) {
            // Outpatient and emergency doses are given as they are scheduled.
            c.icone = m_cab->codigopla.compare(u"3") < 0 ? QStringLiteral("Checado") : QStringLiteral("Aprazado");
            c.texto = qx;
            negritos[k] = false;
            alinhamentos[k] = Qt::AlignRight;
            entraNaLista(qx);
        } else {
            // A free cell sets neither weight nor alignment. If slot 3 of one row held a QX, the
            // next row's free slot 3 prints its hour in regular weight and right-aligned, not bold
            // and centred.
            c.texto = HoraCelulaLivre(i, horainicioprescricao, m_passo);
        }
        c.destaque = negritos[k];
        c.alinhamento = alinhamentos[k];
    }
    // With eight columns the last four cells of every group stay empty.
    for (int i = colunas; i < 12; ++i)
        linha.celulas[size_t(i)] = Celula{};
}
