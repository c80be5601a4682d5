/*
 * Prepares one day of stock movements, runs THorus over them and builds the XML texts to compare
 * with or to answer with. The Horus constructor writes the settings and rows, then creates the
 * data module, and last the THorus object with its folder and period; a test then calls filtra for
 * the kind it wants. The rows lie on the edges of the day and carry characters that XML must
 * escape, so a wrong date limit or a missing escape shows in the export.
 */
#pragma once

#include "integrations/THorus.h"

#include "core/TDadosAmbiente.h"
#include "support/ComandosSql.h"

#include <QTemporaryDir>

#include <memory>

// The movement export over copies of the demo databases, and the answers of the service.

inline const QDate Dia(2026, 12, 10);

// retorno goes in as it is: markup in it becomes part of the answer, and a literal < or & must
// come already escaped.
inline QByteArray resposta(const QByteArray &retorno)
{
    return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
           "<ns2:recebeDadosResponse xmlns:ns2=\"http://horus.teste/horus-ws-basico\"><return>"
           + retorno + "</return></ns2:recebeDadosResponse></S:Body></S:Envelope>";
}

// The demo databases with the movement lines of one day: an entry, a plain exit and a
// dispensation to the demo's first patient, on products with their public codes; the logged
// user is MARIA FARMACÊUTICA (2).
struct Horus {
    explicit Horus(const QString &url = {})
    {
        a.principal = QStringLiteral("\n[horus]\nurl=%1\nnamespace=http://horus.teste/horus-ws-basico\n"
                                     "usuario=farmacia@hospital\nsenha=segredo\n")
                          .arg(url);
        // The demo's own movements go first, so the rows below are all there is.
        executa(a.dbs.zelva(), "DELETE FROM DSENTRADA");
        executa(a.dbs.zelva(), "DELETE FROM DSSAIDA");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODPUBLICO = 'BR0267357', TP_PRODUTO_HORUS = 'M' WHERE NUMERO = 1");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODPUBLICO = 'BR0271&<9X', TP_PRODUTO_HORUS = 'B' WHERE NUMERO = 2");
        executa(a.dbs.zelva(), "INSERT INTO DSENTRADA (DATA, CCUSTO, PRODUTO, TOTAL, VALIDADE, LOTE, QUANTIDADE) "
                "VALUES ('2026-12-10 09:00', 2270, 1, 12.5, '2027-06-30', 'L<1&A', 100)");
        // Midnight of the next day, the first moment outside the period; a limit that included it
        // would let the lot FORA through.
        executa(a.dbs.zelva(), "INSERT INTO DSENTRADA (DATA, CCUSTO, PRODUTO, TOTAL, VALIDADE, LOTE, QUANTIDADE) "
                "VALUES ('2026-12-11 00:00', 2270, 2, 1, NULL, 'FORA', 1)");
        // Midnight at the start of the day, still inside. The null CLIFOR makes it the plain exit,
        // without a patient.
        executa(a.dbs.zelva(), "INSERT INTO DSSAIDA (DATA, CCUSTO, PRODUTO, TOTAL, VALIDADE, LOTE, QUANTIDADE, CLIFOR) "
                "VALUES ('2026-12-10 00:00', 2270, 2, 3.25, '2028-01-31', 'X9', 2.5, NULL)");
        // 23:30 is inside although Ate is a bare date. The total of 0.1215 for 10 units is 0.01215
        // each, which shows up any rounding.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO DSSAIDA (DATA, CCUSTO, PRODUTO, TOTAL, VALIDADE, LOTE, QUANTIDADE, CLIFOR) "
                               "VALUES ('2026-12-10 23:30', 2270, 1, 0.1215, '2027-06-30', 'L<1&A', 10, %1)")
                    .arg(codigoPaciente));
        a.cria(QStringLiteral("2"));
        a.dados->MudaEmpresa(1);
        a.ctx.UsuarioEmUso = QStringLiteral("2");
        horus = std::make_unique<THorus>(*a.sgbd, a.ctx);
        horus->pasta = pasta.path();
        horus->De = Dia;
        horus->Ate = Dia;
    }
    void filtra(int tipo)
    {
        horus->setTipo(tipo);
        horus->FiltrarDadosClick();
    }
    // Read from the company in use, so the expected header follows the demo data.
    QString ibge() const
    {
        return a.dados->Empresas().fieldByName("CIDADEIBGE").asString().trimmed();
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    QTemporaryDir pasta;
    // The demo's first patient, whose card number is "0 032 000123456 00 1".
    qlonglong codigoPaciente = 1;
    // Declared last and so destroyed first, while the database and context it was built on still
    // exist.
    std::unique_ptr<THorus> horus;
};

// Leaves root open: the caller adds the movements and the closing tag. Line ends are CR LF, and
// both values are filled in by one arg call, so a %2 inside the first would not be replaced.
inline QString cabecalho(const QString &ibge, const QString &tpXml)
{
    return QStringLiteral("<root>\r\n  <identificador>\r\n      <stEsferaEnvio>M</stEsferaEnvio>\r\n"
                          "      <coMunicipioIbge>%1</coMunicipioIbge>\r\n"
                          "      <noUsuario>MARIA FARMACÊUTICA</noUsuario>\r\n      <tpXML>%2</tpXML>\r\n"
                          "      <stHorus>N</stHorus>\r\n  </identificador>\r\n")
        .arg(ibge, tpXml);
}

