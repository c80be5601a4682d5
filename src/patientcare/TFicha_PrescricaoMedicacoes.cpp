/*
 * Builds the medication section of the prescription and the warning flags of its lines.
 * leMedicacoes walks NotaMed2 once and numbers each row from m_contador, which the other section
 * readers share, so it has to run in its place among them. A row with a kit goes through
 * iconesKit, and an antibiotic row gets its day count from diasAntibiotico. m_cab must already
 * hold the patient and the prescription's date.
 */
#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "patientcare/PrescricaoComum.h"

#include <QSet>

using namespace TextosPrescricao;
using PrescricaoComum::texto;

void TFicha_Prescricao::leMedicacoes()
{
    NotaMed2.close();
    NotaMed2.setParam(QStringLiteral("A_NOTAMED"), m_numero.toLongLong());
    NotaMed2.open();

    // The allergies are read at the first row that has a kit and kept for the rest of the loop, so
    // a prescription without kits never runs that query.
    QSet<QString> alergias;
    bool alergiasLidas = false;
    Secao s{Medicacoes, TituloSecao(Medicacoes), {}};
    QStringList medicamentos;
    for (; !NotaMed2.eof(); NotaMed2.next()) {
        Linha l;
        const QString kit = texto(NotaMed2, "A_KITS").trimmed();
        if (!kit.isEmpty()) {
            if (!alergiasLidas) {
                Alergias.close();
                Alergias.setParam(QStringLiteral("CODIGOPAC"), m_cab->codigopac.toInt());
                for (Alergias.open(); !Alergias.eof(); Alergias.next())
                    alergias.insert(texto(Alergias, "PRINCIPIO").trimmed());
                Alergias.close();
                alergiasLidas = true;
            }
            iconesKit(kit, l, alergias);
        }

        LinhaMedicacao m = PrescricaoComum::LeMedicacao(NotaMed2, ++m_contador);
        l.numero = m.numero;
        l.suspenso = m.SUSPENSO == u"S";

        const QString antibiotico =
            texto(NotaMed2, "ANTIBIOTICO") == u"S"
                ? diasAntibiotico(kit.toInt(), NotaMed2.fieldByName("SEQUENCIA").asInteger())
                : QString();
        l.texto = TextoMedicacao(m, OpcoesMedicacao, antibiotico);
        l.obs1 = texto(NotaMed2, "OBS1");

        // Only a suspended line with a non-blank VIA adds a justification. The texts are appended
        // in line order, and the first one already makes the band visible.
        if (l.suspenso && !m.VIA.trimmed().isEmpty()) {
            QRBand9().visible = true;
            m_justificativas += PrescricaoComum::Justificativa(m_fatura, NotaMed2, m.numero, QStringLiteral("Suspenso"));
        }
        medicamentos << m.MEDICAMENT;
        PintaGradeAprazamento(Medicacoes, leMarcas(NotaMed2), l);
        s.linhas.push_back(std::move(l));
    }
    // medicamentos grows in step with s.linhas, so index i means the same row in both. RegraTopo
    // takes the whole list, which is why it waits for the loop to end.
    for (int i = 0; i < int(s.linhas.size()); ++i)
        s.linhas[size_t(i)].regraTopo = RegraTopo(medicamentos, i);
    if (!s.linhas.empty())
        m_secoes.push_back(std::move(s));
}

// Each match sets its own flag and clears the other, so a line never ends with both. If the first
// component is on ALTAVIGILANCIA and the second holds an allergen, alergia remains; in the reverse
// order altaVigilancia does. Within one component the allergy is tested last and wins.
void TFicha_Prescricao::iconesKit(const QString &kit, Linha &linha, const QSet<QString> &alergias)
{
    Query componentes(m_fatura);
    componentes.setSql(QStringLiteral("SELECT CODIGO FROM PACOTE2 WHERE PACOTE = :PACOTE ORDER BY INDICE"));
    componentes.setParam(QStringLiteral("PACOTE"), kit.toInt());
    Query alta(m_zelva);
    alta.setSql(QStringLiteral("SELECT ALTAVIGILANCIA FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    Query substancias(m_zelva);
    substancias.setSql(QStringLiteral("SELECT ProdutoSub.SUB_CODIX FROM PRODUTOSUB ProdutoSub "
                                      "LEFT JOIN SUBSTANCIAS Substancias ON (Substancias.SUB_CODIX = ProdutoSub.SUB_CODIX) "
                                      "WHERE ProdutoSub.PRODUTO = :PRODUTO"));
    // The last match in the kit's order decides which of the two icons shows.
    for (componentes.open(); !componentes.eof(); componentes.next()) {
        const int produto = componentes.fieldByName("CODIGO").asInteger();
        alta.close();
        alta.setParam(QStringLiteral("NUMERO"), produto);
        alta.open();
        if (!alta.eof() && texto(alta, "ALTAVIGILANCIA") == u"S") {
            linha.altaVigilancia = true;
            linha.alergia = false;
        }
        substancias.close();
        substancias.setParam(QStringLiteral("PRODUTO"), produto);
        for (substancias.open(); !substancias.eof(); substancias.next())
            if (alergias.contains(texto(substancias, "SUB_CODIX").trimmed())) {
                linha.alergia = true;
                linha.altaVigilancia = false;
            }
    }
}

// Collects, newest first, the distinct earlier days on which the same CODIGOCPS had this kit, and
// leaves the counting to ContagemAntibiotico.
QString TFicha_Prescricao::diasAntibiotico(int kit, int sequencia)
{
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT CAST(N.DATAHORA AS DATE) AS DATA FROM NOTAMED2 N2\n"
                            "INNER JOIN NOTAMED N ON (N.A_NOTAMED = N2.A_NOTAMED)\n"
                            "WHERE N.CODIGOCPS = :CODIGOCPS AND N2.A_KITS = :KIT AND N2.SEQUENCIA <> :SEQUENCIA "
                            "AND N.DATAHORA < :DIA\n"
                            "GROUP BY 1\n"
                            "ORDER BY 1 DESC"));
    const QDate dia = m_cab->dataHora.date();
    q.setParam(QStringLiteral("CODIGOCPS"), m_cab->codigocps);
    q.setParam(QStringLiteral("KIT"), kit);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    // Midnight of the prescription's day is an exclusive bound: for one made at 14:00, another
    // from 08:00 that day is left out, while one from 23:00 the day before counts.
    q.setParam(QStringLiteral("DIA"), QDateTime(dia, QTime(0, 0)));
    QList<QDate> dias;
    for (q.open(); !q.eof(); q.next())
        dias << q.fieldByName("DATA").asDate();
    return ContagemAntibiotico(dia, dias);
}
