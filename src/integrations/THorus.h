#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "integrations/RecebeDadosWS.h"
#include "integrations/xmlHorus.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TSGBD;
class ContextoSistema;
class IniFile;

// The movement export to the health ministry's pharmaceutical-assistance service: the kind of
// movement and the period choose the lines (entries, exits, or dispensations to patients),
// "Enviar Dados Horus" writes them as the service's document in the working folder and sends
// its bytes through RecebeDadosWS, then shows what the service answered. Writes nothing to the
// databases. Works on the stock database (the three selections) and the main one (the patient's
// card number); the window shows `Dados()` in its grid.
class THorus : public QObject {
    Q_OBJECT
public:
    THorus(TSGBD &sgbd, ContextoSistema &ctx, QObject *parent = nullptr);
    ~THorus() override;

    // The selections of the kinds 0, 1 and 2.
    Dataset Entrada;
    Dataset Saida;
    Dataset DispensaPaciente;

    // The chosen kind (-1: none) and its selection.
    int tipo() const { return m_tipo; }
    void setTipo(int tipo);
    Dataset *Dados();
    // The item's text of the chosen kind, shown above the grid.
    QString tituloTipo() const;
    static QStringList Tipos();

    QDate De;
    QDate Ate;
    // Where the documents are written: the working folder unless a caller says otherwise.
    QString pasta;

    // "&Filtrar Dados": opens the chosen kind's selection for the period.
    void FiltrarDadosClick();
    // Whether "Enviar Dados Horus" shows: the last filter returned rows.
    bool podeEnviar() const { return m_podeEnviar; }
    // "Enviar Dados Horus": writes the document, sends it, shows the answer. Returns the file.
    QString EnviarDadosClick();

    // The file name of a sending of `tipo` at `quando`: prefix + "ddMMyyHHmm" + ".xml".
    static QString NomeArquivo(int tipo, const QDateTime &quando);
    // The service connection of config.ini [horus]: `url`, `namespace`, `usuario`, `senha`
    // (stored as the other credentials) and `verificacertificado` ("N" turns verifying off).
    static RecebeDadosWS::Conexao ConexaoConfig(const IniFile *config);
    // The message that tells the user what the service did with the batch; true when it took
    // the whole batch.
    static bool DescreveResposta(const horus_ws_resposta &r, QString &texto);

    CabecalhoHorus cabecalho() const;

    // Called with the chosen kind's state after setTipo and FiltrarDadosClick.
    std::function<void()> mudou;

private:
    void configura(Dataset &ds, const QString &sql, const QList<std::pair<const char *, const char *>> &titulos);

    TSGBD &m_sgbd;
    ContextoSistema &m_ctx;
    std::unique_ptr<Query> m_cns;
    int m_tipo = 0;
    bool m_podeEnviar = false;
};
