#pragma once

#include <QString>

#include <memory>

class Database;
class Dataset;
class Transaction;

// The data module of another installation (a headquarters or sister site): its own
// connections to that installation's stock and image databases, each with its own
// transaction, and the datasets this installation reads there (the supplier register and
// the stored images). The connections belong to this module alone: connecting,
// disconnecting or committing them never touches the shared connections of TSGBD.
//
// Construction configures the connections from config.ini [sgbd] in `pasta` (`usuarioext`,
// `senhaext`, `usuario`, `cripto`, `chave`, `zelvaext`, `imagensext`) and, where config.ini
// leaves them open, from the company parameters `SenhaExterna` and `BancoExterno` of the
// running ContextoSistema; a scrambling key that config.ini does not hold is asked through
// the current Prompter. The program holds no login of the other installation: without
// `usuarioext` and `senhaext` both connections start with none.
// Nothing connects here: each connection attaches when a dataset on it first opens, and a
// wrong path or key shows then as a database error.
//
// Created on first use by the screens that need it and kept for the rest of the run; the
// datasets go before the connections.
//
//   TExterno externo(ContextoSistema::atual().pastaPrograma);
//   Dataset &fornec = externo.TabelaExterna();
//   fornec.selectSql()[1] = "WHERE CGC = :CGC";
//   fornec.setParam("CGC", cnpj);
//   fornec.open();
class TExterno {
public:
    explicit TExterno(const QString &pasta);
    ~TExterno();
    TExterno(const TExterno &) = delete;
    TExterno &operator=(const TExterno &) = delete;

    // The other installation's stock database and its transaction.
    Database &Zelva() const { return *m_zelva; }
    Transaction &TransZelva() const;
    // The other installation's image database and its transaction.
    Database &Imagens() const { return *m_imagens; }
    Transaction &TransImagens() const;

    // The other installation's supplier register, editable: "SELECT * FROM CADASTRO" and a
    // second line "WHERE (1=1)" that callers replace by their condition with parameters.
    Dataset &TabelaExterna() const { return *m_tabelaExterna; }
    // The other installation's stored images of one owner, the parameter :tipo.
    Dataset &TabImagens() const { return *m_tabImagens; }

    // Each post to TabImagens is committed at once (by the dataset, before this runs); this
    // reads the images again, standing on the posted row.
    void TabImagensAfterPost(Dataset &ds);

private:
    void DataModuleCreate(const QString &pasta);

    std::unique_ptr<Database> m_zelva;
    std::unique_ptr<Database> m_imagens;
    std::unique_ptr<Dataset> m_tabelaExterna;
    std::unique_ptr<Dataset> m_tabImagens;
};
