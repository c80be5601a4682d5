/*
 * Turns the prescription's item queries into numbered sections of lines. leSecoes runs the readers
 * in turn; each one here appends its section to m_secoes only when it has lines, and takes its
 * numbers from the shared m_contador. leSecaoSimples serves the groups whose text is mostly a join
 * of fields, while solutions and exams have their own readers.
 */
#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "core/Parametros.h"
#include "patientcare/PrescricaoComum.h"
#include "report/DataBand.h"

using namespace TextosPrescricao;
using PrescricaoComum::texto;

namespace {

// The queries outlive a single reading, so they are closed before the parameter changes; the
// reopening then fetches the rows of this prescription. Text that is not a number becomes 0.
void abre(Query &q, const QString &parametro, const QString &numero)
{
    q.close();
    q.setParam(parametro, numero.toLongLong());
    q.open();
}

} // namespace

void TFicha_Prescricao::leSecoes()
{
    // The order of these calls fixes both the order of the sections and the numbering, which does
    // not restart: two diet lines and three monitoring lines take 1 to 5, so the first control
    // line is 6.
    leSecaoSimples(Dieta, NotaMedDieta);
    leSecaoSimples(Monitorizacao, NotaMed5);
    leSecaoSimples(Controles, NotaMed4);
    leSecaoSimples(Oxigenioterapia, NotaMed9);
    leSecaoSimples(Nebulizacao, NotaMed10);
    leSecaoSimples(Ventilacao, NotaMed8);
    leSecaoSimples(Fisioterapia, NotaMed6);
    leSolucoes();
    leMedicacoes();
    leSecaoSimples(OutrosItens, NotaMed13);
    leExames();
}

void TFicha_Prescricao::leSecaoSimples(Grupo grupo, Query &q)
{
    abre(q, QStringLiteral("PRESCRICAO"), m_numero);
    Secao s{grupo, TituloSecao(grupo), {}};
    for (; !q.eof(); q.next()) {
        Linha l;
        l.numero = ++m_contador;
        const QString N = QString::number(l.numero) + QStringLiteral(" - ");
        // Optional fields bring their separator with them only when they are not blank. A
        // nebulization without GAS but with an INTERVALO goes straight from TIPO to the interval,
        // with no stray "c/" between them.
        const auto naoVazio = [&q](const char *campo) { return !texto(q, campo).trimmed().isEmpty(); };
        QString t;
        switch (grupo) {
        case Dieta:
            t = N + texto(q, "DIETA");
            break;
        case Monitorizacao:
            t = N + texto(q, "MONITORIZACAO") + QStringLiteral(", ") + texto(q, "INTERVALO");
            break;
        case Controles:
            t = N + texto(q, "CONTROLE") + QStringLiteral(", ") + texto(q, "INTERVALO");
            break;
        case Oxigenioterapia:
            t = N + QStringLiteral("Oxigênio a ") + texto(q, "QUANTIDADE");
            if (naoVazio("TIPO"))
                t += QStringLiteral(", administrado sob ") + texto(q, "TIPO");
            break;
        case Nebulizacao:
            t = N + texto(q, "TIPO");
            if (naoVazio("GAS"))
                t += QStringLiteral(", c/ ") + texto(q, "GAS").trimmed();
            if (naoVazio("INTERVALO"))
                t += QStringLiteral(", ") + texto(q, "INTERVALO");
            break;
        case Ventilacao:
            t = N + texto(q, "TIPO");
            if (naoVazio("ASSISTIDA"))
                t += QStringLiteral(", ") + texto(q, "ASSISTIDA").trimmed();
            if (naoVazio("MARCA"))
                t += QStringLiteral(", ") + texto(q, "MARCA").trimmed();
            break;
        case Fisioterapia:
            t = N + texto(q, "FISIOTERAPIA") + QStringLiteral(", ") + texto(q, "INTERVALO");
            break;
        default:
            t = N + texto(q, "DESCRICAO");
            break;
        }
        // Lines of OutrosItens are never marked as suspended. For the other groups the suffix also
        // depends on the query having a SUSPENSO_DATA column.
        if (grupo != OutrosItens) {
            l.suspenso = texto(q, "SUSPENSO") == u"S";
            if (l.suspenso && q.findField("SUSPENSO_DATA"))
                t += SufixoSuspensao(q.fieldByName("SUSPENSO_DATA").asDateTime());
        }
        if (grupo == Fisioterapia) {
            // Tam must be taken after the suspension suffix and before OBS is joined, as it
            // measures the text without the observation. It is not local to the loop, so with
            // several lines the last one's length remains.
            Tam = int(t.trimmed().size());
            t = TextoFisioterapia(t, texto(q, "OBS"));
        }
        l.texto = t;
        l.obs1 = texto(q, "OBS1");
        PintaGradeAprazamento(grupo, leMarcas(q), l);
        s.linhas.push_back(std::move(l));
    }
    if (!s.linhas.empty())
        m_secoes.push_back(std::move(s));
}

void TFicha_Prescricao::leSolucoes()
{
    abre(NotaMed12, QStringLiteral("PRESCRICAO"), m_numero);
    Secao s{Solucao, TituloSecao(Solucao), {}};
    QStringList solucoes;
    for (; !NotaMed12.eof(); NotaMed12.next()) {
        const LinhaSolucao sol = PrescricaoComum::LeSolucao(NotaMed12, ++m_contador);
        Linha l;
        l.numero = sol.numero;
        l.texto = TextoSolucao(sol);
        l.obs1 = texto(NotaMed12, "OBS1");
        l.suspenso = texto(NotaMed12, "SUSPENSO") == u"S";
        PintaGradeAprazamento(Solucao, leMarcas(NotaMed12), l);
        solucoes << sol.SOLUCAO;
        s.linhas.push_back(std::move(l));
    }
    // solucoes[i] belongs to s.linhas[i], since each row adds to both; the rule is decided once
    // the list is complete.
    for (int i = 0; i < int(s.linhas.size()); ++i)
        s.linhas[size_t(i)].regraTopo = RegraTopo(solucoes, i);
    if (!s.linhas.empty())
        m_secoes.push_back(std::move(s));
}

void TFicha_Prescricao::leExames()
{
    // Any parameter value other than "N", even an empty one, lets the exams through. When they are
    // skipped they use up no numbers, and the next section continues from the previous count.
    if (SubDetalheExames().enabled && LeParametroEmpresa(QStringLiteral("imprimeexameprescricao")) != u"N") {
        abre(NotaMed3, QStringLiteral("PRESCRICAO"), m_numero);
        Secao s{ExamesPedidos, TituloSecao(ExamesPedidos), {}};
        for (; !NotaMed3.eof(); NotaMed3.next()) {
            Linha l;
            l.numero = ++m_contador;
            l.texto = QString::number(l.numero) + QStringLiteral(" - ") + texto(NotaMed3, "A_NOME");
            PintaGradeAprazamento(ExamesPedidos, leMarcas(NotaMed3), l);
            s.linhas.push_back(std::move(l));
        }
        if (!s.linhas.empty())
            m_secoes.push_back(std::move(s));
    }
    abre(ExamesCPS6, QStringLiteral("PRESCRICAO"), m_numero);
    // The value "HAP" does not drop these rows: they are still read, numbered and stored, with
    // imprime set to false.
    const bool imprime = LeParametroEmpresa(QStringLiteral("AjustePrescricao")) != u"HAP";
    Secao s{ExamesCPS6Grupo, TituloSecao(ExamesCPS6Grupo), {}};
    for (; !ExamesCPS6.eof(); ExamesCPS6.next()) {
        Linha l;
        l.numero = ++m_contador;
        l.texto = QString::number(l.numero) + QStringLiteral(" - ") + CodigoAmb(texto(ExamesCPS6, "CODIGOAMB"))
                  + QStringLiteral(" - ") + texto(ExamesCPS6, "PROCEDIMENTO");
        l.imprime = imprime;
        // These lines have no schedule grid, so PintaGradeAprazamento is not called for them.
        l.grade = false;
        s.linhas.push_back(std::move(l));
    }
    if (!s.linhas.empty())
        m_secoes.push_back(std::move(s));
}
